-- The counter's orders go with the business data, the incompatibility list
-- with all data.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('PosOrder', 0, 0),
    ('PosOrderItems', 0, 0),
    ('Taboo', 0, 0),
    ('TabooList', 0, 0),
    ('PosOrder', 0, 1),
    ('PosOrderItems', 0, 1);
