-- Fixed assets: the catalogue, the cards, the change methods and the
-- depreciation of each card and period.
CREATE TABLE FixedList (
    FixedCodeId @IDENTITY@,
    FixedCode VARCHAR(16) NOT NULL,
    FixedName VARCHAR(60) NOT NULL,
    DepreciationMethod VARCHAR(1),
    UseAge INTEGER,
    FixedAccount VARCHAR(24),
    ClearAccount VARCHAR(24),
    ToSpell VARCHAR(30)
);
-- Cards refer to an entry by its code, so a code names one entry only.
CREATE UNIQUE INDEX UX_FixedList_FixedCode ON FixedList (FixedCode);

CREATE TABLE FixedCard (
    FixedCardID @IDENTITY@,
    FixedCardCode VARCHAR(12) NOT NULL UNIQUE,
    FCardYear VARCHAR(4),
    Period INTEGER,
    AlterType INTEGER NOT NULL DEFAULT 1,
    Init INTEGER NOT NULL DEFAULT 0,
    FixedCode VARCHAR(16),
    Style VARCHAR(30),
    MadeIn VARCHAR(30),
    ReMark VARCHAR(255),
    State VARCHAR(1),
    FixedMethodID INTEGER,
    FDate TEXT,
    BeginDate TEXT,
    DeptCode VARCHAR(12),
    SubjectCode VARCHAR(24),
    UserID VARCHAR(12),
    MoneyCode VARCHAR(12),
    ExchRate DOUBLE PRECISION,
    Amount NUMERIC(19,4),
    StanMoney NUMERIC(19,4),
    Deprection NUMERIC(19,4),
    AlterDep NUMERIC(19,4),
    AddDeprection NUMERIC(19,4),
    CutAlterDep NUMERIC(19,4),
    DepMethod VARCHAR(1),
    UseAge SMALLINT,
    TotalWork DOUBLE PRECISION,
    WorkUnit VARCHAR(20),
    NetWorth NUMERIC(19,4),
    ClearCost NUMERIC(19,4),
    NetWorthRate DOUBLE PRECISION,
    Voucher SMALLINT NOT NULL DEFAULT 0,
    CutMethodID INTEGER,
    CUTDate TEXT
);

CREATE TABLE FixedMethod (
    FixedMethodID @IDENTITY@,
    FixedMethodCode VARCHAR(12) NOT NULL,
    FixedMethodName VARCHAR(30) NOT NULL,
    FixedMethodType VARCHAR(1) NOT NULL,
    Active SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE FixedBalance (
    FixedYear INTEGER NOT NULL,
    FixedPeriod INTEGER NOT NULL,
    FixedCardID INTEGER NOT NULL,
    NowWork DOUBLE PRECISION,
    NowDeprection NUMERIC(19,4),
    UNIQUE (FixedYear, FixedPeriod, FixedCardID)
);
