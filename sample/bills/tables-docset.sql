-- One counter row per bill kind: the prefix shown before the number and the
-- last number taken. Bills of one kind take their numbers from one sequence
-- whatever the shop.
CREATE TABLE DocSet (
    Id INTEGER NOT NULL PRIMARY KEY,
    ListType VARCHAR(10) NOT NULL DEFAULT '',
    DocPre VARCHAR(10) NOT NULL DEFAULT '',
    DocType VARCHAR(30) NOT NULL DEFAULT '',
    MaxNo INTEGER NOT NULL DEFAULT 0
);

-- One row per possible column of a bill line grid. Mark holds the family
-- letter ("A" order bills, "B" purchase, sales and consignment bills) and
-- the grid formats the column is offered in; State1..State4 tell whether it
-- is shown in each format.
CREATE TABLE FormSet (
    Id INTEGER NOT NULL PRIMARY KEY,
    ItemName VARCHAR(30) NOT NULL DEFAULT '',
    DisplayName VARCHAR(30) NOT NULL DEFAULT '',
    FieldName VARCHAR(30) NOT NULL DEFAULT '',
    State1 SMALLINT NOT NULL DEFAULT 0,
    State2 SMALLINT NOT NULL DEFAULT 0,
    State3 SMALLINT NOT NULL DEFAULT 0,
    State4 SMALLINT NOT NULL DEFAULT 0,
    NoModify SMALLINT NOT NULL DEFAULT 0,
    Mark VARCHAR(10) NOT NULL DEFAULT ''
);
