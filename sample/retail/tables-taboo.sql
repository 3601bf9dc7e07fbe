-- Drug incompatibility records: the reason and the wares that must not be
-- sold together (WareList is the readable list of the record's wares).
CREATE TABLE Taboo (
    Item INTEGER NOT NULL PRIMARY KEY,
    Content TEXT,
    WareList TEXT
);

CREATE TABLE TabooList (
    Item INTEGER NOT NULL,
    WareCode VARCHAR(24) NOT NULL,
    PRIMARY KEY (Item, WareCode)
);
