-- Accounting vouchers: one row per debit or credit entry; a voucher is the
-- rows of one VoucherNo. The columns keep the order the print reads them in;
-- MoneyCode and InOutCode are as wide as the codes the bills carry.
CREATE TABLE Voucher (
    Id @IDENTITY@,
    ListType VARCHAR(10),
    ListNo INTEGER,
    VoucherNo INTEGER,
    VoucherTypeCode VARCHAR(6),
    BookNo SMALLINT,
    AYear SMALLINT,
    AMonth SMALLINT,
    ADate TEXT,
    Summary VARCHAR(60),
    AdditionNum SMALLINT,
    SubjectCode VARCHAR(24),
    DebitMoney NUMERIC(19,4),
    CreditMoney NUMERIC(19,4),
    Lister VARCHAR(12),
    Checker VARCHAR(12),
    BalanceNo VARCHAR(10),
    APrice NUMERIC(19,4),
    ANumber DOUBLE PRECISION,
    AUnit VARCHAR(10),
    MoneyCode VARCHAR(12),
    ExchRate DOUBLE PRECISION,
    InOutType VARCHAR(10),
    InOutCode VARCHAR(10),
    WareCode VARCHAR(24),
    DeptCode VARCHAR(12),
    CorpCode VARCHAR(24),
    PersonnelCode VARCHAR(12),
    ItemCode VARCHAR(8),
    MaterialCode VARCHAR(16),
    ProductCode VARCHAR(24),
    StoreRoomCode VARCHAR(24),
    ATableName VARCHAR(20),
    State SMALLINT NOT NULL DEFAULT 0,
    Flag INTEGER
);
CREATE INDEX IX_Voucher_VoucherNo ON Voucher (VoucherNo);
CREATE INDEX IX_Voucher_Source ON Voucher (ListType, ListNo);

-- The subject slots of each bill kind the vouchers are made from: what the
-- slot stands for in the kind's posting rule, and its subject. The rows come
-- with the account set; the wizard only changes their subjects.
CREATE TABLE VoucherSubject (
    ListType VARCHAR(10) NOT NULL,
    FlagCode INTEGER NOT NULL,
    ItemName VARCHAR(40) NOT NULL DEFAULT '',
    SubjectCode VARCHAR(24) NOT NULL DEFAULT '',
    PRIMARY KEY (ListType, FlagCode)
);

-- The classification window's ticks, kept per workstation so that two
-- operators typing vouchers at once never type each other's choice.
CREATE TABLE VoucherTick (
    ComputerName VARCHAR(60) NOT NULL,
    VoucherNo INTEGER NOT NULL,
    PRIMARY KEY (ComputerName, VoucherNo)
);
