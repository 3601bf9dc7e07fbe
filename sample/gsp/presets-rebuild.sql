-- The quality registers go with all data.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('sHealthExam', 0, 0),
    ('sGaugeCheckFile', 0, 0),
    ('sGaugeCheckFileItem', 0, 0),
    ('sUpkeepFile', 0, 0),
    ('sUpkeepFileItem', 0, 0),
    ('sMassArchives', 0, 0),
    ('sStopAndRefuse', 0, 0),
    ('sMassQuery', 0, 0),
    ('sInjectoCheck', 0, 0),
    ('sStockCheckNote', 0, 0),
    ('sDisquAndOut', 0, 0),
    ('sMassAcceptNote', 0, 0),
    ('sStoreOutNote', 0, 0),
    ('sMaintainEquip', 0, 0);
