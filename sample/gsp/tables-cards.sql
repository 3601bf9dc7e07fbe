-- The GSP registers kept as cards (beside the instrument cards): one row per
-- record, keyed by number and shop (and kind where a table holds several),
-- and the item rows of the upkeep files, keyed by their identity GspItem.

CREATE TABLE sUpkeepFile (
    GspNo VARCHAR(14) NOT NULL,
    WareCode VARCHAR(24),
    Alias VARCHAR(30),
    Address VARCHAR(100),
    AnswerForTime VARCHAR(30),
    ForeignName VARCHAR(100),
    UseTime VARCHAR(30),
    Purpose VARCHAR(100),
    LicenseNo VARCHAR(30),
    MassStan VARCHAR(100),
    CheckItem VARCHAR(100),
    State VARCHAR(100),
    StoreAsk VARCHAR(100),
    PackMassInside VARCHAR(50),
    PackMassMiddle VARCHAR(50),
    PackMassOutside VARCHAR(50),
    Volume VARCHAR(50),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    SendFlag INTEGER DEFAULT 0,
    PRIMARY KEY (GspNo, EnterpriseID)
);
CREATE INDEX IX_sUpkeepFile_Shop ON sUpkeepFile (EnterpriseID, GspNo);

CREATE TABLE sUpkeepFileItem (
    HappenDate TEXT,
    BatchNumb VARCHAR(20),
    MassQuestion VARCHAR(250),
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    GspItem @IDENTITY@
);
CREATE INDEX IX_sUpkeepFileItem_File ON sUpkeepFileItem (EnterpriseID, GspNo);

CREATE TABLE sMassArchives (
    GspNo VARCHAR(14) NOT NULL,
    WareCode VARCHAR(24),
    BuildDate VARCHAR(10),
    UsefulLife VARCHAR(20),
    FactoryConsci VARCHAR(20),
    AcceptStan VARCHAR(200),
    ExplBook VARCHAR(250),
    ForeignName VARCHAR(100),
    OutMass VARCHAR(200),
    PackMass VARCHAR(200),
    CurativeEffect VARCHAR(200),
    MassQueCond VARCHAR(200),
    UserVisited VARCHAR(200),
    MassStan VARCHAR(200),
    TestCond VARCHAR(200),
    StockMassCond VARCHAR(200),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    UnitSign INTEGER NOT NULL DEFAULT 0,
    SendFlag INTEGER DEFAULT 0,
    PRIMARY KEY (GspNo, UnitSign)
);
CREATE INDEX IX_sMassArchives_Shop ON sMassArchives (UnitSign, GspNo);

-- Refusal reports, stop-sale and re-check notices: each kind gives the
-- columns a meaning of its own (CorpCode holds a supplier, a handler or a
-- keeper's name; AccGroupIdea an opinion, a notice number or a date).
CREATE TABLE sStopAndRefuse (
    GspType VARCHAR(20) NOT NULL,
    GspNo VARCHAR(14) NOT NULL,
    WareCode VARCHAR(24),
    WareNumb DOUBLE PRECISION,
    BatchNumb VARCHAR(20),
    CorpCode VARCHAR(24),
    SumMoney NUMERIC(19,4),
    StockVoucher VARCHAR(100),
    PieceNumb DOUBLE PRECISION,
    AcceptDate TEXT,
    AcceptStan VARCHAR(100),
    AcceptResult VARCHAR(200),
    AcceptManIdea VARCHAR(100),
    AccGroupIdea VARCHAR(100),
    MassIdea VARCHAR(200),
    SaveAddr VARCHAR(100),
    MassManage VARCHAR(20),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    UnitSign INTEGER NOT NULL DEFAULT 0,
    SendFlag INTEGER DEFAULT 0,
    PRIMARY KEY (GspType, GspNo, UnitSign)
);
CREATE INDEX IX_sStopAndRefuse_Shop ON sStopAndRefuse (UnitSign, GspType, GspNo);
