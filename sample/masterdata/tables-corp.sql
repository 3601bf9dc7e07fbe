-- Partner units and their categories (DetailFlag 0 category, 1 unit).
CREATE TABLE CorpFile (
    CorpCode VARCHAR(24) NOT NULL PRIMARY KEY,
    CorpName VARCHAR(100) NOT NULL DEFAULT '',
    CorpShortName VARCHAR(16),
    DealerFlag SMALLINT NOT NULL DEFAULT 0,
    CustomerFlag SMALLINT NOT NULL DEFAULT 0,
    CreditMoney NUMERIC(19,4) DEFAULT 0,
    Address VARCHAR(60),
    Postcode VARCHAR(6),
    Tel VARCHAR(15),
    Fax VARCHAR(15),
    Linkman VARCHAR(16),
    Bank VARCHAR(40),
    Accounts VARCHAR(30),
    TaxNo VARCHAR(30),
    ReMark VARCHAR(100),
    DetailFlag SMALLINT NOT NULL DEFAULT 0,
    ToSpell VARCHAR(100),
    UsedFlag SMALLINT NOT NULL DEFAULT 0,
    StopFlag SMALLINT NOT NULL DEFAULT 0
);
