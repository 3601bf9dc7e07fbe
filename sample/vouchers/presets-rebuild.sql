-- Vouchers are made from the bills and go with them.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('Voucher', 0, 0),
    ('Voucher', 0, 1);
