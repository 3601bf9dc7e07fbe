-- Staff transfers, and the customer price tracking of each workstation.
CREATE TABLE MoveFile (
    MoveCode @IDENTITY@,
    PersonelCode VARCHAR(12) NOT NULL,
    MoveDate TEXT,
    FromUnitCode INTEGER,
    FromDeptCode VARCHAR(12),
    ToUnitCode INTEGER,
    ToDeptCode VARCHAR(12),
    Remark VARCHAR(600)
);

-- ComputerName holds any host name (up to 255 characters).
CREATE TABLE CostFollow (
    Id @IDENTITY@,
    ComputerName VARCHAR(255) NOT NULL,
    WareCode VARCHAR(24),
    Unit VARCHAR(24),
    UnitSign INTEGER,
    MaxOutPay NUMERIC(19,4),
    MinOutPay NUMERIC(19,4),
    OutPay NUMERIC(19,4),
    MaxComePay NUMERIC(19,4),
    MinComePay NUMERIC(19,4),
    ComePay NUMERIC(19,4),
    -- Date and line number of the latest purchase and sale, to find them over shops.
    OutLatest VARCHAR(40),
    ComeLatest VARCHAR(40)
);
CREATE INDEX IX_CostFollow_Computer ON CostFollow (ComputerName);
