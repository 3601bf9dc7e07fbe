-- The head store (EnterpriseID 0) and the branches; deleted branches stay
-- with DeleteFlag 1 so their ids and names are never reused.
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

-- The store rooms each branch may use, its retail counter among them.
CREATE TABLE EnterpriseStoreRoom (
    EnterpriseID INTEGER NOT NULL,
    StoreRoomCode VARCHAR(24) NOT NULL,
    PRIMARY KEY (EnterpriseID, StoreRoomCode)
);
