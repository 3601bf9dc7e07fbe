-- The ware ledgers: every stored sales or purchase line with its shop, ware,
-- store room and partner names; the quantity sold (bought) and the quantity
-- taken back (returned) in columns of their own.
CREATE VIEW SellDetail AS
SELECT COALESCE(L.UnitSign, 0) AS EnterpriseID, L.WareCode,
       (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = L.WareCode) AS WareName,
       (SELECT MIN(r.StoreRoomName) FROM StoreRoomFile r WHERE r.StoreRoomCode = L.StorageCode) AS StoreRoomName,
       CASE WHEN L.ListType = 'XSTHD' THEN 0 ELSE COALESCE(L.Numb, 0) END AS XSNum,
       CASE WHEN L.ListType = 'XSTHD' THEN COALESCE(L.Numb, 0) ELSE 0 END AS XSTHNum,
       L.ExTaxPrice AS Price,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, L.Sign
FROM (SELECT UnitSign, WareCode, HappenDate, ListType, ListNo, StorageCode, Numb, ExTaxPrice, Unit, Docket, Clerk,
             Lister, Sign
      FROM SellFade WHERE Lsbz = 1 AND ListType IN ('XSD', 'ZYXSD', 'JCZXSD', 'XSTHD')
      UNION ALL
      SELECT UnitSign, WareCode, HappenDate, ListType, ListNo, StorageCode, Numb, ExTaxPrice, Unit, Docket, Clerk,
             Lister, Sign
      FROM Trust WHERE Lsbz = 1 AND ListType = 'WTJSD') L;

CREATE VIEW StockDetail AS
SELECT COALESCE(L.UnitSign, 0) AS EnterpriseID, L.WareCode,
       (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = L.WareCode) AS WareName,
       (SELECT MIN(r.StoreRoomName) FROM StoreRoomFile r WHERE r.StoreRoomCode = L.StorageCode) AS StoreRoomName,
       CASE WHEN L.ListType = 'JHTHD' THEN 0 ELSE COALESCE(L.Numb, 0) END AS JHNum,
       CASE WHEN L.ListType = 'JHTHD' THEN COALESCE(L.Numb, 0) ELSE 0 END AS JHTHNum,
       L.ExTaxPrice AS Price,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, L.Sign
FROM StockFade L WHERE L.Lsbz = 1 AND L.ListType IN ('JHD', 'ZYJHD', 'JRZJHD', 'JHTHD');

-- A partner's over-limit flags on one workstation: 1 when its limit is not
-- 0 and its balance exceeds it.
CREATE VIEW View_ComeGoAssayFull AS
SELECT UnitCode, ComputerName,
       CASE WHEN MAX(RecUpLim) <> 0 AND SUM(AccountRec) > MAX(RecUpLim) THEN 1 ELSE 0 END AS RecFull,
       CASE WHEN MAX(PayUpLim) <> 0 AND SUM(AccountPay) > MAX(PayUpLim) THEN 1 ELSE 0 END AS PayFull
FROM ComeGoAssay GROUP BY UnitCode, ComputerName;

-- The ledger lines with names, their money in a receivable and a payable pair.
CREATE VIEW ComeGoAssayView AS
SELECT L.UnitCode, L.ComputerName, L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.UnitCode) AS Unit,
       L.DeptCode, (SELECT MIN(d.DeptName) FROM DeptFile d WHERE d.DeptCode = L.DeptCode) AS DeptName,
       L.PersonnelCode,
       (SELECT MIN(p.PersonnelName) FROM PersonnelFile p WHERE p.PersonnelCode = L.PersonnelCode) AS PersonnelName,
       L.Docket, L.UnitSign, L.Sign,
       CASE WHEN L.WlSign = '1' THEN L.DebitMoney ELSE 0 END AS RecDebitMoney,
       CASE WHEN L.WlSign = '1' THEN L.CreditMoney ELSE 0 END AS RecCreditMoney,
       CASE WHEN L.WlSign = '2' THEN L.DebitMoney ELSE 0 END AS PayDebitMoney,
       CASE WHEN L.WlSign = '2' THEN L.CreditMoney ELSE 0 END AS PayCreditMoney
FROM ComeGoList L;

-- The bill lines that executed order and plan lines, by the number of the
-- order or plan (SourceNo), the ware and the shop; each kind's execution
-- list picks its lines from its view.
-- A sale or purchase is made from an order, never from a plan: the plan views
-- name, for a line made from an order that was made from a plan, that plan
-- (SourceNo) and its kind (PLSign); the returns keep their sale or purchase.
CREATE VIEW SellIndentQueryDetail AS
SELECT (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, COALESCE(L.RedNo, 0) AS RedNo, COALESCE(L.UnitSign, 0) AS EnterpriseID,
       L.SourceNo, L.WareCode, COALESCE(L.Numb, 0) AS Numb, COALESCE(L.PaymentAndTax, 0) AS PaymentAndTax,
       COALESCE(L.PLSign, '') AS PLSign
FROM SellFade L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('XSD', 'ZYXSD', 'JCZXSD', 'XSTHD');

CREATE VIEW SellPlanQueryDetail AS
SELECT (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, COALESCE(L.RedNo, 0) AS RedNo, COALESCE(L.UnitSign, 0) AS EnterpriseID,
       CASE WHEN L.ListType = 'XSTHD' THEN L.SourceNo
            WHEN L.ListType IN ('XSD') AND COALESCE(L.PLSign, '') IN ('', 'XSDD') THEN
                (SELECT MAX(O.SourceNo) FROM Indent O
                 WHERE COALESCE(O.UnitSign, 0) = COALESCE(L.UnitSign, 0) AND O.ListType = 'XSDD'
                   AND O.ListNo = L.SourceNo AND O.PLSign = 'XSJHD' AND O.Lsbz = 1
                   AND (O.Sign IS NULL OR O.Sign NOT LIKE '%D%') AND COALESCE(O.RedNo, 0) = 0)
       END AS SourceNo,
       L.WareCode, COALESCE(L.Numb, 0) AS Numb, COALESCE(L.PaymentAndTax, 0) AS PaymentAndTax,
       CASE WHEN L.ListType = 'XSTHD' THEN COALESCE(L.PLSign, '') ELSE 'XSJHD' END AS PLSign
FROM SellFade L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('XSD', 'ZYXSD', 'JCZXSD', 'XSTHD');

CREATE VIEW StockIndentQueryDetail AS
SELECT (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, COALESCE(L.RedNo, 0) AS RedNo, COALESCE(L.UnitSign, 0) AS EnterpriseID,
       L.SourceNo, L.WareCode, COALESCE(L.Numb, 0) AS Numb, COALESCE(L.PaymentAndTax, 0) AS PaymentAndTax,
       COALESCE(L.PLSign, '') AS PLSign
FROM StockFade L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('JHD', 'ZYJHD', 'JRZJHD', 'JHTHD');

CREATE VIEW StockPlanQueryDetail AS
SELECT (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, COALESCE(L.RedNo, 0) AS RedNo, COALESCE(L.UnitSign, 0) AS EnterpriseID,
       CASE WHEN L.ListType = 'JHTHD' THEN L.SourceNo
            WHEN L.ListType IN ('JHD', 'ZYJHD') AND COALESCE(L.PLSign, '') IN ('', 'CGDD') THEN
                (SELECT MAX(O.SourceNo) FROM Indent O
                 WHERE COALESCE(O.UnitSign, 0) = COALESCE(L.UnitSign, 0) AND O.ListType = 'CGDD'
                   AND O.ListNo = L.SourceNo AND O.PLSign = 'CGJHD' AND O.Lsbz = 1
                   AND (O.Sign IS NULL OR O.Sign NOT LIKE '%D%') AND COALESCE(O.RedNo, 0) = 0)
       END AS SourceNo,
       L.WareCode, COALESCE(L.Numb, 0) AS Numb, COALESCE(L.PaymentAndTax, 0) AS PaymentAndTax,
       CASE WHEN L.ListType = 'JHTHD' THEN COALESCE(L.PLSign, '') ELSE 'CGJHD' END AS PLSign
FROM StockFade L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('JHD', 'ZYJHD', 'JRZJHD', 'JHTHD');

CREATE VIEW SellIndentPlanQueryDetail AS
SELECT (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, COALESCE(L.RedNo, 0) AS RedNo, COALESCE(L.UnitSign, 0) AS EnterpriseID,
       L.SourceNo, L.WareCode, COALESCE(L.Numb, 0) AS Numb, COALESCE(L.PaymentAndTax, 0) AS PaymentAndTax,
       COALESCE(L.PLSign, '') AS PLSign
FROM Indent L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('XSDD');

CREATE VIEW StockIndentPlanQueryDetail AS
SELECT (SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(L.UnitSign, 0)) AS FullName,
       L.HappenDate, L.ListType, L.ListNo,
       (SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = L.Unit) AS CorpName,
       L.Docket, L.Clerk, L.Lister, COALESCE(L.RedNo, 0) AS RedNo, COALESCE(L.UnitSign, 0) AS EnterpriseID,
       L.SourceNo, L.WareCode, COALESCE(L.Numb, 0) AS Numb, COALESCE(L.PaymentAndTax, 0) AS PaymentAndTax,
       COALESCE(L.PLSign, '') AS PLSign
FROM Indent L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('CGDD');

-- Borrowed-in and lent-out wares per partner: the formal JRD and JCD lines
-- and the opening entries of borrowed and lent wares, which carry their kind
-- ("BorrowWare", "LoanWare") as ListType and no bill head.
CREATE VIEW BorrowLoanSNum AS
SELECT L.ListType, L.ListNo, L.HappenDate, L.Clerk, L.UnitSign, L.Docket, L.Lister, L.Checker, L.WareCode,
       L.Unit, L.Numb, L.Sign, L.MoneyType
FROM BorrowLoan L WHERE L.Lsbz = 1 AND (L.Sign IS NULL OR L.Sign NOT LIKE '%D%') AND L.ListType IN ('JRD', 'JCD')
UNION ALL
SELECT I.Type, 0, NULL, NULL, 0, NULL, NULL, NULL, I.Code, I.CorpCode, I.Num, NULL, NULL
FROM Initializtion I WHERE I.Type IN ('BorrowWare', 'LoanWare');
