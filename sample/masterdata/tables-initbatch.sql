-- The parcels of the opening-stock entry that a workstation has open, tagged
-- with its computer name. The same columns as the saved parcels of
-- InitWareBatch; Type, StoreRoomCode, WareCode and CorpCode stay unset until
-- the entry is saved. ID comes from the id counter TBLpm.
CREATE TABLE InitWareBatchFz (
    Type VARCHAR(20),
    StoreRoomCode VARCHAR(24),
    WareCode VARCHAR(24),
    CorpCode VARCHAR(24),
    ID INTEGER NOT NULL,
    BatchNumber VARCHAR(20),
    Valid TEXT,
    UsefulLife DOUBLE PRECISION NOT NULL DEFAULT 0,
    InitNumber DOUBLE PRECISION NOT NULL DEFAULT 0,
    InitPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    InitMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    OutNumber DOUBLE PRECISION,
    Cost NUMERIC(19,4),
    CostPrice NUMERIC(19,4),
    BatchNo VARCHAR(20),
    ComputerName VARCHAR(255) NOT NULL,
    -- Two workstations may show the same entry's parcels at once.
    PRIMARY KEY (ComputerName, ID)
);
