-- Wares and ware categories (DetailFlag 0 category, 1 ware). A category row
-- keeps the defaults, so its prices stay null: a bill line refuses a code
-- whose BuyPrice is null.
CREATE TABLE WareFile (
    WareCode VARCHAR(24) NOT NULL PRIMARY KEY,
    WareName VARCHAR(100) NOT NULL DEFAULT '',
    ShortName VARCHAR(8),
    DetailFlag SMALLINT NOT NULL DEFAULT 0,
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UsedFlag SMALLINT NOT NULL DEFAULT 0,
    ToSpell VARCHAR(100),
    Standard VARCHAR(20),
    Type VARCHAR(10),
    Unit VARCHAR(10),
    Trademark VARCHAR(20),
    Home VARCHAR(60),
    BarCode VARCHAR(20),
    AuthorizeCode VARCHAR(100),
    ValidTicket VARCHAR(30),
    UsefulLife NUMERIC(18,2) DEFAULT 0,
    SingleMax DOUBLE PRECISION DEFAULT 0,
    PriceMethod VARCHAR(1) DEFAULT '0',
    BuyPrice NUMERIC(19,4),
    RetailPrice NUMERIC(19,4),
    TradePrice NUMERIC(19,4),
    Price1 NUMERIC(19,4),
    Price2 NUMERIC(19,4),
    Price3 NUMERIC(19,4),
    Price4 NUMERIC(19,4),
    Cess DOUBLE PRECISION,
    AgioRate DOUBLE PRECISION,
    MaxNumber DOUBLE PRECISION DEFAULT 0,
    MinNumber DOUBLE PRECISION DEFAULT 0,
    MaxMinAlert SMALLINT NOT NULL DEFAULT 0,
    ReMark VARCHAR(100),
    ImagePath VARCHAR(200),
    Valid TEXT
);
CREATE INDEX IX_WareFile_BarCode ON WareFile (BarCode);
