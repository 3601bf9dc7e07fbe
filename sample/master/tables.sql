-- The master database: the registry of account sets, the operation log that
-- every workstation appends to, and a shop table that nothing reads.
CREATE TABLE Accinfo (
    Id @IDENTITY@,
    AccountName VARCHAR(20) NOT NULL,
    Path VARCHAR(255),
    EnterpriseId INTEGER DEFAULT 0
);

-- Id is the key, so two windows opened in the same second on two
-- workstations never collide; ComputerName holds any host name.
CREATE TABLE LogFile (
    Id @IDENTITY@,
    AccountName VARCHAR(20) NOT NULL,
    LogDate TEXT NOT NULL,
    StartTime TEXT NOT NULL,
    EndTime TEXT,
    AUser VARCHAR(12),
    ComputerName VARCHAR(255),
    Content VARCHAR(30)
);
CREATE INDEX IX_LogFile_Start ON LogFile (AccountName, LogDate, StartTime);

CREATE TABLE EnterpriseShop (
    EnterpriseID INTEGER NOT NULL PRIMARY KEY,
    ParentID INTEGER,
    JoinFlag SMALLINT NOT NULL DEFAULT 0,
    FullName VARCHAR(100),
    EasyName VARCHAR(20),
    LegalPerson VARCHAR(20),
    Bank VARCHAR(100),
    AccountNumber VARCHAR(30),
    TaxNumber VARCHAR(30),
    Phone VARCHAR(20),
    ZipCode VARCHAR(10),
    Address VARCHAR(100),
    TaxPayer VARCHAR(20),
    SRoomList VARCHAR(500),
    DeleteFlag SMALLINT NOT NULL DEFAULT 0
);
