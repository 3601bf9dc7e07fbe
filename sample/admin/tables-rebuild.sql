-- The tables a system rebuild may empty, by group: TypeFlag 0 every entered
-- table, 1 the business data, 2 wages and fixed assets. Flag 1 keeps a row's
-- table whatever is ticked. A table may be listed under several groups.
CREATE TABLE Base (
    TblName VARCHAR(40) NOT NULL,
    Flag INTEGER NOT NULL DEFAULT 0,
    TypeFlag INTEGER NOT NULL DEFAULT 0
);
