-- Per-bill totals the posting rules read: stored rows only, unset amounts
-- counted as 0.
CREATE VIEW SellSumValue AS
SELECT ListType, ListNo,
    SUM(COALESCE(PaymentAndTax, 0)) AS APayMentAndTax,
    SUM(COALESCE(Tax, 0)) AS ATax,
    SUM(COALESCE(AgioSum, 0)) AS AAgioSum,
    SUM(COALESCE(Cost, 0)) AS ACost,
    SUM(COALESCE(PaymentForGoods, 0)) AS APaymentForGoods
FROM SellFade WHERE Lsbz = 1 GROUP BY ListType, ListNo;

CREATE VIEW TrustSumValue AS
SELECT ListType, ListNo,
    SUM(COALESCE(PaymentAndTax, 0)) AS APayMentAndTax,
    SUM(COALESCE(Tax, 0)) AS ATax,
    SUM(COALESCE(AgioSum, 0)) AS AAgioSum,
    SUM(COALESCE(Cost, 0)) AS ACost,
    SUM(COALESCE(PaymentForGoods, 0)) AS APaymentForGoods
FROM Trust WHERE Lsbz = 1 GROUP BY ListType, ListNo;

CREATE VIEW StockSumValue AS
SELECT ListType, ListNo,
    SUM(COALESCE(PaymentAndTax, 0)) AS APayMentAndTax,
    SUM(COALESCE(Tax, 0)) AS ATax,
    SUM(COALESCE(AgioSum, 0)) AS AAgioSum,
    SUM(COALESCE(PaymentForGoods, 0)) AS APaymentForGoods
FROM StockFade WHERE Lsbz = 1 GROUP BY ListType, ListNo;

-- One header row per voucher: the columns of its first row with their
-- names, and the voucher's total, its debit side.
CREATE VIEW QueryVoucher AS
SELECT v.VoucherNo, v.ListType, v.ListNo, t.VTypeName AS VoucherTypeName, v.BookNo, v.ADate, v.AdditionNum,
    f.MoneySum, v.Lister, v.Checker, m.MoneyName, v.ExchRate, io.InOutName, d.DeptName, c.CorpName,
    p.PersonnelName, v.ATableName, r.StoreRoomName, w.WareName, v.APrice, v.ANumber
FROM Voucher v
JOIN (SELECT VoucherNo AS FirstNo, MIN(Id) AS FirstId, SUM(COALESCE(DebitMoney, 0)) AS MoneySum
      FROM Voucher GROUP BY VoucherNo) f ON f.FirstId = v.Id
LEFT JOIN VoucherTypeFile t ON t.VTypeCode = v.VoucherTypeCode
LEFT JOIN MoneyFile m ON m.MoneyCode = v.MoneyCode
LEFT JOIN InOutFile io ON io.InOutType = 'InOutMode' AND io.InOutCode = v.InOutCode
LEFT JOIN DeptFile d ON d.DeptCode = v.DeptCode
LEFT JOIN CorpFile c ON c.CorpCode = v.CorpCode
LEFT JOIN PersonnelFile p ON p.PersonnelCode = v.PersonnelCode
LEFT JOIN StoreRoomFile r ON r.StoreRoomCode = v.StoreRoomCode
LEFT JOIN WareFile w ON w.WareCode = v.WareCode;
