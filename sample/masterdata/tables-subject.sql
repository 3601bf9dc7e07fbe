-- The chart of accounts: parent subjects (DetailFlag 0) and subjects
-- (DetailFlag 1). Kind: A cash, B bank, C receivable, D payable, E stock,
-- F other. Propertiy: A assets, B liabilities, C equity, D cost, E profit and
-- loss. DirectionFlag: -1 credit, 0 either, 1 debit. MoneyCode names the
-- foreign currency kept for the subject, empty for none.
CREATE TABLE SubjectFile (
    SubjectCode VARCHAR(24) NOT NULL PRIMARY KEY,
    SubjectName VARCHAR(40) NOT NULL DEFAULT '',
    SubjectGradeName VARCHAR(120),
    Kind VARCHAR(1) DEFAULT 'A',
    Propertiy VARCHAR(1) DEFAULT 'A',
    DirectionFlag SMALLINT NOT NULL DEFAULT 0,
    MoneyCode VARCHAR(12),
    DetailFlag SMALLINT NOT NULL DEFAULT 0,
    ToSpell VARCHAR(100),
    UsedFlag SMALLINT NOT NULL DEFAULT 0,
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    MaxMoney NUMERIC(19,4) NOT NULL DEFAULT 0,
    MinMoney NUMERIC(19,4) NOT NULL DEFAULT 0
);
