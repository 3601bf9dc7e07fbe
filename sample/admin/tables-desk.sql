-- The card file: boxes (BoxId 0, only CardId and CardName used) and the
-- cards, whose BoxId is the CardId of their box. The widths are those the
-- card editor accepts.
CREATE TABLE CardCase (
    CardId @IDENTITY@,
    BoxId INTEGER NOT NULL DEFAULT 0,
    CardName VARCHAR(20),
    DutyName VARCHAR(20),
    Unit VARCHAR(100),
    Address VARCHAR(60),
    Tel VARCHAR(15),
    Fax VARCHAR(15),
    Email VARCHAR(30),
    Postcode VARCHAR(6),
    Trade VARCHAR(20),
    Area VARCHAR(20),
    WorkingRange VARCHAR(40),
    Accounts VARCHAR(30),
    TaxNo VARCHAR(30),
    Bank VARCHAR(40),
    ReMark VARCHAR(100)
);
-- Box names are unique among the boxes, also when two workstations add one.
CREATE UNIQUE INDEX UX_CardCase_BoxName ON CardCase (CardName) WHERE BoxId = 0;
CREATE INDEX IX_CardCase_Box ON CardCase (BoxId);

-- The shared diary. The window addresses the first seven columns by position.
CREATE TABLE NotePad (
    ID INTEGER NOT NULL PRIMARY KEY,
    Subject VARCHAR(60),
    Date TEXT,
    Place VARCHAR(60),
    Participator VARCHAR(100),
    Event VARCHAR(2000),
    Summarize VARCHAR(2000)
);

-- The tables the data exchange offers: two-digit codes are groups, four-digit
-- codes tables of the group their first two digits name. Group 01 is written
-- whole, every other group for a period of HappenDate.
CREATE TABLE TableInfo (
    ItemCode VARCHAR(4) NOT NULL PRIMARY KEY,
    EnglishName VARCHAR(40),
    ChineseName VARCHAR(40) NOT NULL,
    SaveFileName VARCHAR(255),
    SaveFlag SMALLINT NOT NULL DEFAULT 0
);
