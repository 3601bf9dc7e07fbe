-- Transfers go with all data and with the wage group; the price tracking
-- rows are a scratch result and go with all data.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('MoveFile', 0, 0),
    ('MoveFile', 0, 2),
    ('CostFollow', 0, 0);
