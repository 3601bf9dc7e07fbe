-- Store rooms and their categories (DetailFlag 0 category, 1 room). The
-- retail-counter room of each shop has the code of the shop's id + "_Shop".
CREATE TABLE StoreRoomFile (
    StoreRoomCode VARCHAR(24) NOT NULL PRIMARY KEY,
    StoreRoomName VARCHAR(30) NOT NULL DEFAULT '',
    Keeper VARCHAR(12),
    ReMark VARCHAR(100),
    DetailFlag SMALLINT NOT NULL DEFAULT 0,
    ToSpell VARCHAR(60),
    UsedFlag SMALLINT NOT NULL DEFAULT 0,
    StopFlag SMALLINT NOT NULL DEFAULT 0
);
