-- Vouchers are made from the bills and go with them.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('Voucher', 0, 0),
    ('Voucher', 0, 1);
-- The slots stay: they are the set's settings; only their subjects change.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('VoucherSubject', 1, 0),
    ('VoucherTick', 0, 0),
    ('VoucherTick', 0, 1);
