-- The last line id given out; posted lines of every stock-bearing bill table
-- and the opening batches take their ids from it, so an Id is unique across
-- the tables.
CREATE TABLE TBLpm (
    MaxId INTEGER NOT NULL DEFAULT 0
);

-- Quantity and cost on hand per ware and store room. The key lets a posting
-- create a missing row and add to an existing one in one statement.
CREATE TABLE TblNearCost (
    WareCode VARCHAR(24) NOT NULL,
    StorageCode VARCHAR(24) NOT NULL DEFAULT '',
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    CostPrice NUMERIC(19,4) NOT NULL DEFAULT 0,
    Cost NUMERIC(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (WareCode, StorageCode)
);

-- Quantity per batch. A line without batch number or production date is kept
-- under the empty text, so it still meets its own row again.
CREATE TABLE StorageBatchTbl (
    WareCode VARCHAR(24) NOT NULL,
    StorageCode VARCHAR(24) NOT NULL DEFAULT '',
    BatchNo VARCHAR(20) NOT NULL DEFAULT '',
    ProductDate TEXT NOT NULL DEFAULT '',
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    UsefulLife NUMERIC(18,2) NOT NULL DEFAULT 0,
    PRIMARY KEY (WareCode, StorageCode, BatchNo, ProductDate)
);

-- What an outgoing line of a first-in-first-out or last-in-first-out ware
-- took from each parcel (line ids are unique across the bill tables), so a
-- reversal gives the goods back to the parcels they came from.
CREATE TABLE ParcelDraw (
    LineId INTEGER NOT NULL,
    ParcelTable VARCHAR(20) NOT NULL,
    ParcelId INTEGER NOT NULL,
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    PRIMARY KEY (LineId, ParcelTable, ParcelId)
);
