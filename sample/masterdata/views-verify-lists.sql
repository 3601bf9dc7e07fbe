-- Use view of the voucher types: the types the vouchers were given.
CREATE VIEW VerifyVoucherType AS
SELECT VoucherTypeCode AS VTypeCode FROM Voucher WHERE VoucherTypeCode IS NOT NULL AND VoucherTypeCode <> '';
