-- Use views of the master lists: a row with a code means that a bill, a
-- stock row or another master record refers to it, so the code must not be
-- deleted or changed. Each view has one column named like its list's key.
-- Lists whose documents come later (vouchers, opening balances, wages,
-- fixed assets, GSP registers, retail orders) get more branches, or their
-- views (voucher types), with those tables.

CREATE VIEW VerifyWare AS
SELECT WareCode FROM StockFade WHERE WareCode <> ''
UNION SELECT WareCode FROM SellFade WHERE WareCode <> ''
UNION SELECT WareCode FROM Trust WHERE WareCode <> ''
UNION SELECT WareCode FROM BorrowLoan WHERE WareCode <> ''
UNION SELECT WareCode FROM Indent WHERE WareCode <> ''
UNION SELECT WareCode FROM PlanList WHERE WareCode <> ''
-- a plan covers a ware category, which then keeps its code
UNION SELECT WareType FROM PlanList WHERE WareType IS NOT NULL AND WareType <> ''
UNION SELECT WareCode FROM TblNearCost
UNION SELECT WareCode FROM StorageBatchTbl;

CREATE VIEW VerifyUnit AS
SELECT Unit AS CorpCode FROM StockFade WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM SellFade WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM Trust WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM BorrowLoan WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM Indent WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM Getpayment WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM IncomeCost WHERE Unit IS NOT NULL AND Unit <> '';

CREATE VIEW VerifyStock AS
SELECT StorageCode AS StoreRoomCode FROM StockFade WHERE StorageCode IS NOT NULL AND StorageCode <> ''
UNION SELECT StorageCode FROM SellFade WHERE StorageCode IS NOT NULL AND StorageCode <> ''
UNION SELECT StorageCode FROM Trust WHERE StorageCode IS NOT NULL AND StorageCode <> ''
UNION SELECT ComeStorageCode FROM BorrowLoan WHERE ComeStorageCode IS NOT NULL AND ComeStorageCode <> ''
UNION SELECT OutStorageCode FROM BorrowLoan WHERE OutStorageCode IS NOT NULL AND OutStorageCode <> ''
UNION SELECT StorageCode FROM TblNearCost WHERE StorageCode <> ''
UNION SELECT StorageCode FROM StorageBatchTbl WHERE StorageCode <> ''
UNION SELECT StoreRoomCode FROM EnterpriseStoreRoom;

CREATE VIEW VerifyDept AS
SELECT Dept AS DeptCode FROM StockFade WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM SellFade WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM Trust WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM BorrowLoan WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM Indent WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT PlanDept FROM PlanList WHERE PlanDept IS NOT NULL AND PlanDept <> ''
UNION SELECT Dept FROM Getpayment WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM IncomeCost WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT DeptCode FROM PersonnelFile WHERE DeptCode IS NOT NULL AND DeptCode <> '';

CREATE VIEW VerifyPersonnel AS
SELECT Clerk AS PersonnelCode FROM StockFade WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Clerk FROM SellFade WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Clerk FROM Trust WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Clerk FROM BorrowLoan WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Clerk FROM Indent WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Clerk FROM PlanList WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT PlanClerk FROM PlanList WHERE PlanClerk IS NOT NULL AND PlanClerk <> ''
UNION SELECT Clerk FROM Getpayment WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Clerk FROM IncomeCost WHERE Clerk IS NOT NULL AND Clerk <> ''
UNION SELECT Keeper FROM StoreRoomFile WHERE Keeper IS NOT NULL AND Keeper <> '';

CREATE VIEW VerifyMoney AS
SELECT MoneyType AS MoneyCode FROM StockFade WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM SellFade WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM Trust WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM BorrowLoan WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM Indent WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM Getpayment WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM IncomeCost WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyCode FROM SubjectFile WHERE MoneyCode IS NOT NULL AND MoneyCode <> '';

-- The line item (Subject) of an income and expense bill is an income
-- item, an expense item or a payment way by the bill's kind; the account of
-- trade, money and income and expense bills is a payment way.
CREATE VIEW VerifyIncome AS
SELECT Subject AS InOutCode FROM IncomeCost
WHERE ListType IN ('QTSRD','YSZKZJD','YFZKJSD','ZJZJD','SRZQCD') AND Subject IS NOT NULL AND Subject <> '';

CREATE VIEW VerifyCost AS
SELECT Subject AS InOutCode FROM IncomeCost
WHERE ListType IN ('YBFYD','XJFYD','DTFYTXD','YSZKJSD','YFZKZJD','ZJJSD','FYZQCD') AND Subject IS NOT NULL AND Subject <> '';

CREATE VIEW VerifyInoutMode AS
SELECT InOutCode FROM StockFade WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT InOutCode FROM SellFade WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT InOutCode FROM Trust WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT InOutCode FROM IncomeCost WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT Subject FROM IncomeCost WHERE ListType IN ('DTFYFSD','TXCKZZD') AND Subject IS NOT NULL AND Subject <> ''
UNION SELECT InOutMode FROM Getpayment WHERE InOutMode IS NOT NULL AND InOutMode <> '';
