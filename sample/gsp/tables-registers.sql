-- The GSP quality registers kept as numbered sets of lines. A record is
-- (GspType where a table holds several kinds, GspNo, UnitSign); ID only keeps
-- lines of equal content apart. The record columns are indexed rather than
-- keyed, because the identity column must be the key on SQLite.

CREATE TABLE sMassQuery (
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    SerialNumb VARCHAR(50) NOT NULL DEFAULT '',
    QueryDate TEXT,
    ComeUnit VARCHAR(50),
    ComeDate TEXT,
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareNumb DOUBLE PRECISION,
    SumMoney NUMERIC(19,4),
    BatchNumb VARCHAR(20),
    QueryCause VARCHAR(200),
    QueryCondition VARCHAR(200),
    AcceptResult VARCHAR(200),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ID @IDENTITY@
);
CREATE INDEX IX_sMassQuery_Record ON sMassQuery (UnitSign, GspNo, SerialNumb, WareCode);

CREATE TABLE sInjectoCheck (
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    BatchNumb VARCHAR(20),
    WareNumb DOUBLE PRECISION,
    WhiteDot DOUBLE PRECISION,
    WhiteBlock DOUBLE PRECISION,
    WareGlass DOUBLE PRECISION,
    WareFiber DOUBLE PRECISION,
    WareOther DOUBLE PRECISION,
    DisqualiRate DOUBLE PRECISION,
    QueryResult VARCHAR(200),
    AcceptResult VARCHAR(200),
    QueryPerson VARCHAR(20),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ID @IDENTITY@
);
CREATE INDEX IX_sInjectoCheck_Record ON sInjectoCheck (UnitSign, GspNo, WareCode);

CREATE TABLE sStockCheckNote (
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    SerialNumb VARCHAR(50) NOT NULL DEFAULT '',
    CheckDate TEXT,
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareNumb DOUBLE PRECISION,
    BatchNumb VARCHAR(20),
    UseFulLife VARCHAR(20),
    StockAddr VARCHAR(100),
    OutMass VARCHAR(100),
    AcceptResult VARCHAR(200),
    Remark VARCHAR(100),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ID @IDENTITY@
);
CREATE INDEX IX_sStockCheckNote_Record ON sStockCheckNote (UnitSign, GspNo, SerialNumb, WareCode);

CREATE TABLE sDisquAndOut (
    GspType VARCHAR(20) NOT NULL DEFAULT '',
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    CheckDate TEXT,
    UnitCode VARCHAR(24),
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareNumb DOUBLE PRECISION,
    BatchNumb VARCHAR(20),
    WritePerson VARCHAR(20),
    Remark VARCHAR(100),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ID @IDENTITY@
);
CREATE INDEX IX_sDisquAndOut_Record ON sDisquAndOut (UnitSign, GspType, GspNo, WareCode);

CREATE TABLE sMassAcceptNote (
    GspType VARCHAR(20) NOT NULL DEFAULT '',
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    ComeDate TEXT,
    WareCode VARCHAR(24) NOT NULL DEFAULT '',
    WareNumb DOUBLE PRECISION,
    CorpCode VARCHAR(24),
    BatchNumb VARCHAR(20),
    UsefulLife VARCHAR(20),
    LicenseName VARCHAR(20),
    OutMass VARCHAR(50),
    PackMass VARCHAR(50),
    AcceptConclude VARCHAR(50),
    PersonnelWrite VARCHAR(20),
    WriteDate TEXT,
    PieceNumb DOUBLE PRECISION,
    StoreAddr VARCHAR(100),
    OutDate TEXT,
    MeasureSign VARCHAR(20),
    Remark VARCHAR(100),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ID @IDENTITY@
);
CREATE INDEX IX_sMassAcceptNote_Record ON sMassAcceptNote (UnitSign, GspType, GspNo, WareCode);

-- The store-room records: one line per reading day or per period of use.
CREATE TABLE sStoreOutNote (
    Id @IDENTITY@,
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    WriteDate TEXT NOT NULL DEFAULT '2001-01-01',
    AmTemper DOUBLE PRECISION,
    AmHumidity DOUBLE PRECISION,
    PmTemper DOUBLE PRECISION,
    PmHumidity DOUBLE PRECISION,
    MaxTemper DOUBLE PRECISION,
    MinTemper DOUBLE PRECISION,
    Remark VARCHAR(100),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_sStoreOutNote_Record ON sStoreOutNote (UnitSign, GspNo);

CREATE TABLE sMaintainEquip (
    Id @IDENTITY@,
    GspNo VARCHAR(14) DEFAULT '',
    StoreNo VARCHAR(30),
    EquipName VARCHAR(24),
    Standard VARCHAR(50),
    StartDate TEXT,
    EndDate TEXT,
    WorkCond VARCHAR(200),
    Checker VARCHAR(12),
    Remark VARCHAR(100),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER DEFAULT 0,
    UnitSign INTEGER DEFAULT 0
);
CREATE INDEX IX_sMaintainEquip_Record ON sMaintainEquip (UnitSign, GspNo);
