-- The two payment ways every shop has, so that a first bill paid in cash or
-- through the bank needs no set-up; subjects are bound to them later.
INSERT INTO InOutFile (InOutType, InOutCode, InOutName, Kind, ToSpell) VALUES
    ('InOutMode', '01', '现金', 'A', 'XJ'),
    ('InOutMode', '02', '银行存款', 'B', 'YHCK');
