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

-- The partner ledger of one workstation: one line per formal bill naming a
-- partner and per side (WlSign "1" receivable, "2" payable), and the opening
-- balances. Receivable lines grow by DebitMoney, payable lines by
-- CreditMoney. CrossSign marks a crossed-off line, SelectedSign a line picked
-- for a manual adjustment.
CREATE TABLE ComeGoList (
    ComputerName VARCHAR(255) NOT NULL,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    UnitCode VARCHAR(24) NOT NULL DEFAULT '',
    WlSign VARCHAR(1) NOT NULL,
    ListType VARCHAR(10) NOT NULL DEFAULT '',
    ListNo INTEGER NOT NULL DEFAULT 0,
    HappenDate TEXT,
    Docket VARCHAR(60),
    DeptCode VARCHAR(12),
    PersonnelCode VARCHAR(12),
    Sign VARCHAR(10),
    DebitMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    CreditMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    FootNo VARCHAR(12) NOT NULL DEFAULT '',
    CrossSign SMALLINT NOT NULL DEFAULT 0,
    SelectedSign SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX IX_ComeGoList_Key ON ComeGoList (ComputerName, WlSign, UnitCode);

-- The partner totals of one workstation per partner, shop, department and
-- clerk, with the partner's credit limits (0: none) and over-limit flags.
CREATE TABLE ComeGoAssay (
    ComputerName VARCHAR(255) NOT NULL,
    UnitCode VARCHAR(24) NOT NULL DEFAULT '',
    UnitSign INTEGER NOT NULL DEFAULT 0,
    DeptCode VARCHAR(12),
    PersonnelCode VARCHAR(12),
    Sign VARCHAR(10),
    AccountRec NUMERIC(19,4) NOT NULL DEFAULT 0,
    AccountPay NUMERIC(19,4) NOT NULL DEFAULT 0,
    RecUpLim NUMERIC(19,4) NOT NULL DEFAULT 0,
    PayUpLim NUMERIC(19,4) NOT NULL DEFAULT 0,
    RecFull SMALLINT NOT NULL DEFAULT 0,
    PayFull SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX IX_ComeGoAssay_Key ON ComeGoAssay (ComputerName, UnitCode);

-- Settlement numbers of ledger lines, shared by every workstation, so a
-- number given on one survives the next rebuild of any ledger. The partner
-- is part of the key: the opening lines all carry kind '' and number 0.
CREATE TABLE ComeGoFootNo (
    UnitSign INTEGER NOT NULL DEFAULT 0,
    WlSign VARCHAR(1) NOT NULL,
    ListType VARCHAR(10) NOT NULL,
    ListNo INTEGER NOT NULL,
    UnitCode VARCHAR(24) NOT NULL DEFAULT '',
    FootNo VARCHAR(12) NOT NULL DEFAULT '',
    PRIMARY KEY (UnitSign, WlSign, ListType, ListNo, UnitCode)
);

-- The partners' credit limits (0: none), kept apart from the per-workstation
-- totals that every opening rebuilds.
CREATE TABLE ComeGoLimit (
    UnitCode VARCHAR(24) NOT NULL PRIMARY KEY,
    RecUpLim NUMERIC(19,4) NOT NULL DEFAULT 0,
    PayUpLim NUMERIC(19,4) NOT NULL DEFAULT 0
);

-- The expiry list of one workstation: one row per stock batch with its
-- expiry date (empty when the batch has no production date or shelf life).
CREATE TABLE ValidWarn (
    ComputerName VARCHAR(255) NOT NULL,
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareName VARCHAR(100),
    StoreRoomCode VARCHAR(24) NOT NULL DEFAULT '',
    StoreRoomName VARCHAR(100),
    BatchNo VARCHAR(20) NOT NULL DEFAULT '',
    LeftNumb DOUBLE PRECISION NOT NULL DEFAULT 0,
    ValidDate TEXT NOT NULL DEFAULT '',
    ValidWarn SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX IX_ValidWarn_Key ON ValidWarn (ComputerName);

-- The stock limits per ware and store room, shared by every workstation.
CREATE TABLE MaxMinWarn (
    SelectID @IDENTITY@,
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareName VARCHAR(100),
    StoreRoomCode VARCHAR(24) NOT NULL DEFAULT '',
    StoreRoomName VARCHAR(100),
    LeftNumb DOUBLE PRECISION NOT NULL DEFAULT 0,
    MaxNumber DOUBLE PRECISION NOT NULL DEFAULT 0,
    MinNumber DOUBLE PRECISION NOT NULL DEFAULT 0,
    MaxWarn SMALLINT NOT NULL DEFAULT 0,
    MinWarn SMALLINT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_MaxMinWarn_Pair ON MaxMinWarn (WareCode, StoreRoomCode);

-- The cash and bank balances of one workstation against their limits.
CREATE TABLE CashBankWarn (
    ComputerName VARCHAR(255) NOT NULL,
    SubjectCode VARCHAR(24) NOT NULL DEFAULT '',
    SubjectName VARCHAR(40),
    MoneySum NUMERIC(19,4) NOT NULL DEFAULT 0,
    MaxMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    MinMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    MaxWarn SMALLINT NOT NULL DEFAULT 0,
    MinWarn SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX IX_CashBankWarn_Key ON CashBankWarn (ComputerName, SubjectCode);

-- The movements behind the cash and bank balances of one workstation: one
-- row per bill (or bill line) moving money into or out of a subject.
CREATE TABLE TblInOutMoneyFz (
    ComputerName VARCHAR(255) NOT NULL,
    SubjectCode VARCHAR(24) NOT NULL DEFAULT '',
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ListType VARCHAR(10) NOT NULL DEFAULT '',
    ListNo INTEGER NOT NULL DEFAULT 0,
    HappenDate TEXT,
    InMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    OutMoney NUMERIC(19,4) NOT NULL DEFAULT 0
);
CREATE INDEX IX_TblInOutMoneyFz_Key ON TblInOutMoneyFz (ComputerName, SubjectCode);

-- Order and plan execution of one workstation: one row per line of a formal
-- order or plan that is not reversed. Orders keep the ordered quantity in
-- Numb, the executed one in FactNumber and the ordered amount in WantMoney;
-- plans the planned quantity in FactNumber, the executed one in FactNum and
-- the planned amount in PaymentAndTax.
CREATE TABLE IndentPlanQuery (
    ComputerName VARCHAR(255) NOT NULL,
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    FullName VARCHAR(100),
    ListType VARCHAR(10) NOT NULL DEFAULT '',
    ListNo INTEGER NOT NULL DEFAULT 0,
    HappenDate TEXT,
    CorpName VARCHAR(100),
    PersonnelName VARCHAR(50),
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareName VARCHAR(100),
    Numb DOUBLE PRECISION,
    FactNumber DOUBLE PRECISION,
    WantMoney NUMERIC(19,4),
    FactNum DOUBLE PRECISION,
    PaymentAndTax NUMERIC(19,4),
    FactMoney NUMERIC(19,4),
    NumberPercent DOUBLE PRECISION,
    MoneyPercent DOUBLE PRECISION
);
CREATE INDEX IX_IndentPlanQuery_Key ON IndentPlanQuery (ComputerName);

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
