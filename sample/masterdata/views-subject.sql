-- Use view of the chart of accounts: the subject codes that documents name.
-- Vouchers, opening balances, fixed-asset catalogues and the income and
-- expense codes add their tables here when they come; until then no
-- document names a subject.
CREATE VIEW VerifySubject AS
SELECT SubjectCode FROM SubjectFile WHERE 1 = 0;
