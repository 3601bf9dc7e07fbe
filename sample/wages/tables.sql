-- Pay runs: the run, its chosen items and formulas, and one row per person.
-- A run never adds columns to Wages; it chooses which of its fixed item
-- columns it shows and computes.
CREATE TABLE WagesList (
    WagesListID @IDENTITY@,
    WagesListName VARCHAR(25) NOT NULL,
    AccountData TEXT,
    UserID VARCHAR(12)
);

CREATE TABLE Wages (
    WagesID @IDENTITY@,
    LengthOfService SMALLINT,
    BasicWages NUMERIC(19,4),
    Prize NUMERIC(19,4),
    OvertimeHrNum SMALLINT,
    OvertimePay NUMERIC(19,4),
    PriceSubsidy NUMERIC(19,4),
    StationSubsidy NUMERIC(19,4),
    TrafficPay NUMERIC(19,4),
    HaircutPay NUMERIC(19,4),
    BkAndNpaperPay NUMERIC(19,4),
    WelfareCosts NUMERIC(19,4),
    UltimoBalance NUMERIC(19,4),
    SickleaveDay SMALLINT,
    SickleaveDeduct NUMERIC(19,4),
    AffairleaveDay SMALLINT,
    AffairleaveDeduct NUMERIC(19,4),
    Imprest NUMERIC(19,4),
    AccountPayable NUMERIC(19,4),
    RealizationPay NUMERIC(19,4),
    Cess DOUBLE PRECISION,
    SpeedNum NUMERIC(19,4),
    TaxBegining NUMERIC(19,4),
    Taxable NUMERIC(19,4),
    EndPay NUMERIC(19,4),
    PersonnelCode VARCHAR(12),
    DeptCode VARCHAR(12),
    AgentBank VARCHAR(50),
    PayAccountNum VARCHAR(20),
    Signature VARCHAR(20),
    WagesListID INTEGER NOT NULL,
    HundredYuan INTEGER,
    FiveTenYuan INTEGER,
    TwoTenYuan INTEGER,
    TenYuan INTEGER,
    FiveYuan INTEGER,
    TwoYuan INTEGER,
    OneYuan INTEGER,
    FiveJiao INTEGER,
    TwoJiao INTEGER,
    OneJiao INTEGER,
    FiveCent INTEGER,
    TwoCent INTEGER,
    OneCent INTEGER
);
CREATE INDEX IX_Wages_Run ON Wages (WagesListID, WagesID);

-- The item catalogue: one row per item column of Wages. The windows find
-- items by display name, so it is unique.
CREATE TABLE ViewField (
    ViewFieldID @IDENTITY@,
    ViewFieldDesc VARCHAR(20) NOT NULL UNIQUE,
    FieldName VARCHAR(30) NOT NULL UNIQUE,
    Formula SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE WagesField (
    WagesListID INTEGER NOT NULL,
    ViewFieldID INTEGER NOT NULL,
    WagesFieldNum INTEGER NOT NULL
);
CREATE INDEX IX_WagesField_Run ON WagesField (WagesListID, WagesFieldNum);

-- WagesFormulaID keeps the formulas in the order they were saved.
CREATE TABLE WagesFormula (
    WagesFormulaID @IDENTITY@,
    ViewFieldID INTEGER NOT NULL,
    WagesFormula VARCHAR(255) NOT NULL,
    WagesFormulaDesc VARCHAR(255) NOT NULL,
    WagesListID INTEGER NOT NULL
);
CREATE INDEX IX_WagesFormula_Run ON WagesFormula (WagesListID, WagesFormulaID);

-- Income-tax brackets; the top bracket has no upper limit.
CREATE TABLE CessFile (
    CessCode INTEGER NOT NULL PRIMARY KEY,
    LevelMin NUMERIC(19,4) NOT NULL DEFAULT 0,
    LevelMax NUMERIC(19,4),
    Cess DOUBLE PRECISION NOT NULL DEFAULT 0,
    SpeedNum NUMERIC(19,4) NOT NULL DEFAULT 0
);
