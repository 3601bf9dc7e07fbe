-- Code levels of the four coded files (TypeName 0 wares, 1 accounts,
-- 2 partner units, 3 store rooms): the lengths of up to six levels, ending
-- at the first length of 0 or less.
CREATE TABLE Len (
    TypeName INTEGER NOT NULL PRIMARY KEY,
    Len1 INTEGER NOT NULL DEFAULT 0,
    Len2 INTEGER NOT NULL DEFAULT 0,
    Len3 INTEGER NOT NULL DEFAULT 0,
    Len4 INTEGER NOT NULL DEFAULT 0,
    Len5 INTEGER NOT NULL DEFAULT 0,
    Len6 INTEGER NOT NULL DEFAULT 0,
    TotalLen INTEGER NOT NULL DEFAULT 0
);
