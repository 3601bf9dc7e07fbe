-- The account set's own settings: its single row of defaults, the operation
-- switches, the accounting periods, the system-wide function tree and each
-- operator's copy of it.

-- One row, Id 1. The account-set creation fills it in (an UPDATE of row 1,
-- or an insert that conflicts on Id and updates), so there is never a second.
CREATE TABLE SysData (
    Id INTEGER NOT NULL PRIMARY KEY,
    SysActived SMALLINT NOT NULL DEFAULT 0,
    FirstDate TEXT,
    MoneyCode VARCHAR(12),
    MoneyName VARCHAR(20),
    MoneySign VARCHAR(4),
    FormType VARCHAR(10),
    EnterpriseKind INTEGER NOT NULL DEFAULT 0,
    Method VARCHAR(1) NOT NULL DEFAULT '0',
    NumberLen INTEGER NOT NULL DEFAULT 0,
    MoneyLen INTEGER NOT NULL DEFAULT 2,
    InputMethod VARCHAR(60),
    Rate NUMERIC(19,4) NOT NULL DEFAULT 0,
    Rebate NUMERIC(19,4) NOT NULL DEFAULT 0,
    ZeroRule VARCHAR(60),
    SellPriceRule VARCHAR(100),
    DefultDocPre VARCHAR(20),
    DefultSRoomCode VARCHAR(12)
);

CREATE TABLE SysCon (
    Id INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(60) NOT NULL,
    State SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE PeriodSet (
    PeriodYear INTEGER NOT NULL,
    PeriodNumber INTEGER NOT NULL,
    FirstDate TEXT NOT NULL,
    EndDate TEXT NOT NULL,
    State SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (PeriodYear, PeriodNumber)
);

-- The function tree: codes of 2, 4 or 6 digits form a tree by prefix. MenuNo
-- is the number N of the main window's item MiN (2001: report design).
-- Flag 1 marks the switch list; Flag2 0 both kinds of shop, 1 head store,
-- 2 branch.
CREATE TABLE ReGroup (
    ItemCode VARCHAR(6) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(40) NOT NULL,
    UseFlag SMALLINT NOT NULL DEFAULT 1,
    ModifyFlag SMALLINT NOT NULL DEFAULT 1,
    MenuNo INTEGER NOT NULL,
    Flag INTEGER NOT NULL DEFAULT 1,
    Flag2 INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE UserRange (
    UserCode VARCHAR(12) NOT NULL,
    ItemCode VARCHAR(6) NOT NULL,
    ItemName VARCHAR(40),
    UseFlag SMALLINT NOT NULL DEFAULT 0,
    MenuNo INTEGER NOT NULL,
    ListFlag INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (UserCode, ItemCode)
);
CREATE INDEX IX_UserRange_User ON UserRange (UserCode, MenuNo);
