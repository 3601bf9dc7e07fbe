-- Currencies; "benweibi" is the base currency (rate 1), never listed.
CREATE TABLE MoneyFile (
    MoneyCode VARCHAR(12) NOT NULL PRIMARY KEY,
    MoneyName VARCHAR(10) NOT NULL,
    ExchRate DOUBLE PRECISION NOT NULL DEFAULT 1,
    ToSpell VARCHAR(20),
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UsedFlag SMALLINT NOT NULL DEFAULT 0
);
