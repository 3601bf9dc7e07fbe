-- The schema version of the account set: the number of the last upgrade step
-- (sample/upgrade) its tables and views include. One row.
CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL
);
