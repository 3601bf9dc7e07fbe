-- Per-workstation rows of the analyses: every row carries the key of the
-- workstation (and window) that made it in ComputerName.

-- The criteria of the last analysis run under a key.
CREATE TABLE SearchItem (
    ComputerName VARCHAR(255) NOT NULL PRIMARY KEY,
    Kind VARCHAR(10),
    DateFrom TEXT,
    DateTo TEXT,
    Ware VARCHAR(50),
    Corp VARCHAR(50),
    Dept VARCHAR(50),
    Clerk VARCHAR(50),
    SRoom VARCHAR(50),
    InOutCode VARCHAR(50),
    Money VARCHAR(50),
    Lister VARCHAR(50),
    Docket VARCHAR(50),
    AddSay VARCHAR(50),
    BillKind VARCHAR(1),
    Shop VARCHAR(20)
);

-- Sales status and purchase analysis: "NoMonth" rows over the whole range
-- per shop and ware, "Month" rows per accounting period.
CREATE TABLE MonthSell (
    ComputerName VARCHAR(255) NOT NULL,
    Type VARCHAR(10) NOT NULL,
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    FullName VARCHAR(100),
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareName VARCHAR(100),
    PeriodYear INTEGER,
    PeriodNumber INTEGER,
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    AverPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    PaymentForGoods NUMERIC(19,4) NOT NULL DEFAULT 0,
    Tax NUMERIC(19,4) NOT NULL DEFAULT 0,
    PaymentAndTax NUMERIC(19,4) NOT NULL DEFAULT 0
);
CREATE INDEX IX_MonthSell_Key ON MonthSell (ComputerName, Type);

-- The sales ranking: one row per ranked code (ware, customer, clerk or store
-- room) with its sums and its shares of the key's totals, in per cent.
CREATE TABLE SellSort (
    ComputerName VARCHAR(255) NOT NULL,
    ACode VARCHAR(24),
    AName VARCHAR(100),
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    PaymentForGoods NUMERIC(19,4) NOT NULL DEFAULT 0,
    Tax NUMERIC(19,4) NOT NULL DEFAULT 0,
    PaymentAndTax NUMERIC(19,4) NOT NULL DEFAULT 0,
    PaymentAndTaxPercent DOUBLE PRECISION NOT NULL DEFAULT 0,
    Gain NUMERIC(19,4) NOT NULL DEFAULT 0,
    GainPercent DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX IX_SellSort_Key ON SellSort (ComputerName);

-- The sales cost table: one row per sales bill (returns negated) and the
-- bill's lines, both filled under the key right after its criteria.
CREATE TABLE SellCost (
    ComputerName VARCHAR(255) NOT NULL,
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    FullName VARCHAR(100),
    HappenDate TEXT,
    ListType VARCHAR(10),
    ListNo INTEGER,
    Docket VARCHAR(60),
    PaymentAndTaxSum NUMERIC(19,4) NOT NULL DEFAULT 0,
    CostSum NUMERIC(19,4) NOT NULL DEFAULT 0,
    GainSum NUMERIC(19,4) NOT NULL DEFAULT 0,
    CorpName VARCHAR(100)
);
CREATE INDEX IX_SellCost_Key ON SellCost (ComputerName);

CREATE TABLE SellCostDetail (
    ComputerName VARCHAR(255) NOT NULL,
    ListType VARCHAR(10),
    ListNo INTEGER,
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    HappenDate TEXT,
    WareCode VARCHAR(24),
    WareName VARCHAR(100),
    SellPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    CostPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    GainPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    CorpName VARCHAR(100)
);
CREATE INDEX IX_SellCostDetail_Key ON SellCostDetail (ComputerName, ListType, ListNo);

-- The sales lines behind one row of the ranking, over a range the lines
-- window chooses.
CREATE TABLE CorpQuery (
    ComputerName VARCHAR(255) NOT NULL,
    FullName VARCHAR(100),
    CNListType VARCHAR(30),
    ListType VARCHAR(10),
    ListNo INTEGER,
    HappenDate TEXT,
    WareCode VARCHAR(24),
    WareName VARCHAR(100),
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    ExTaxPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    PaymentAndTax NUMERIC(19,4) NOT NULL DEFAULT 0,
    Tax NUMERIC(19,4) NOT NULL DEFAULT 0,
    AgioSum NUMERIC(19,4) NOT NULL DEFAULT 0,
    ANo INTEGER,
    RedNo INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_CorpQuery_Key ON CorpQuery (ComputerName);

-- The bill browser's rows: one per bill, for the workstation that asked.
-- They stay after the browser closes; its next opening replaces them.
CREATE TABLE Draft (
    ComputerName VARCHAR(255) NOT NULL,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ListType VARCHAR(10) NOT NULL,
    ListNo INTEGER NOT NULL DEFAULT 0,
    ChooseFlag SMALLINT NOT NULL DEFAULT 0,
    HappenDate TEXT,
    Docket VARCHAR(60),
    Clerk VARCHAR(12),
    Checker VARCHAR(12),
    Lister VARCHAR(12),
    Sign VARCHAR(10),
    RedNo INTEGER NOT NULL DEFAULT 0,
    TableName VARCHAR(20) NOT NULL,
    PRIMARY KEY (ComputerName, UnitSign, ListType, ListNo)
);
