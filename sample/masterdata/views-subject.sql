-- Use view of the chart of accounts: the subject codes that documents name.
-- An income, expense or payment-method code may post to a subject, and the
-- opening entries of cash and bank, deferred expenses and fixed assets are
-- kept per subject. Vouchers and fixed-asset catalogues add their tables here
-- when they come.
CREATE VIEW VerifySubject AS
SELECT SubjectCode FROM InOutFile WHERE SubjectCode IS NOT NULL AND SubjectCode <> ''
UNION SELECT Code FROM Initializtion WHERE Type IN ('CashBank', 'CostWait', 'FixedAssets');
