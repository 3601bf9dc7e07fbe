-- Opening balances of an account set, one row per entry; Type names the
-- category: StorageWare, BorrowWare, LoanWare (a ware in a store room, the
-- latter two with the partner), OughtInOut (a partner), FixedAssets, CostWait,
-- CashBank (a subject). Codes a category does not use hold the empty text, so
-- the key makes a second entry of the same category and key impossible even
-- when two workstations save at once. Num, Price and Qian of a ware entry are
-- derived from its parcels.
CREATE TABLE Initializtion (
    Type VARCHAR(20) NOT NULL,
    Code VARCHAR(24) NOT NULL,
    StoreRoomCode VARCHAR(24) NOT NULL DEFAULT '',
    CorpCode VARCHAR(24) NOT NULL DEFAULT '',
    Num DOUBLE PRECISION,
    Price NUMERIC(19,4),
    Qian NUMERIC(19,4),
    MoneyOut NUMERIC(19,4),
    PRIMARY KEY (Type, Code, StoreRoomCode, CorpCode)
);

-- The parcels of the saved ware entries; an entry's parcels share its Type,
-- StoreRoomCode, WareCode and CorpCode. ID comes from the id counter TBLpm.
-- OutNumber, Cost, CostPrice and BatchNo are carried for parcel tracking.
CREATE TABLE InitWareBatch (
    Type VARCHAR(20) NOT NULL,
    StoreRoomCode VARCHAR(24) NOT NULL DEFAULT '',
    WareCode VARCHAR(24) NOT NULL,
    CorpCode VARCHAR(24) NOT NULL DEFAULT '',
    ID INTEGER NOT NULL PRIMARY KEY,
    BatchNumber VARCHAR(20),
    Valid TEXT,
    UsefulLife DOUBLE PRECISION NOT NULL DEFAULT 0,
    InitNumber DOUBLE PRECISION NOT NULL DEFAULT 0,
    InitPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    InitMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    OutNumber DOUBLE PRECISION,
    Cost NUMERIC(19,4),
    CostPrice NUMERIC(19,4),
    BatchNo VARCHAR(20)
);
CREATE INDEX IX_InitWareBatch_Entry ON InitWareBatch (Type, WareCode, StoreRoomCode, CorpCode);
