-- Use view of the chart of accounts: the subject codes that documents name.
-- An income, expense or payment-method code may post to a subject, and the
-- opening entries of cash and bank, deferred expenses and fixed assets are
-- kept per subject; vouchers, the voucher rules' slots, the fixed-asset
-- catalogue and cards name subjects too.
CREATE VIEW VerifySubject AS
SELECT SubjectCode FROM InOutFile WHERE SubjectCode IS NOT NULL AND SubjectCode <> ''
UNION SELECT Code FROM Initializtion WHERE Type IN ('CashBank', 'CostWait', 'FixedAssets')
UNION SELECT SubjectCode FROM Voucher WHERE SubjectCode IS NOT NULL AND SubjectCode <> ''
UNION SELECT SubjectCode FROM VoucherSubject WHERE SubjectCode IS NOT NULL AND SubjectCode <> ''
UNION SELECT FixedAccount FROM FixedList WHERE FixedAccount IS NOT NULL AND FixedAccount <> ''
UNION SELECT ClearAccount FROM FixedList WHERE ClearAccount IS NOT NULL AND ClearAccount <> ''
UNION SELECT SubjectCode FROM FixedCard WHERE SubjectCode IS NOT NULL AND SubjectCode <> '';
