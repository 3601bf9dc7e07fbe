-- Use view of the voucher types. Vouchers add their table here when they
-- come; until then no document names a voucher type.
CREATE VIEW VerifyVoucherType AS
SELECT VTypeCode FROM VoucherTypeFile WHERE 1 = 0;
