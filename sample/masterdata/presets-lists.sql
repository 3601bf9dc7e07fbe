-- The two payment ways every shop has, so that a first bill paid in cash or
-- through the bank needs no set-up; they post to the cash and bank subjects.
INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode, Kind, ToSpell) VALUES
    ('InOutMode', '01', '现金', '1001', 'A', 'XJ'),
    ('InOutMode', '02', '银行存款', '1002', 'B', 'YHCK');
