-- Use views of the master lists: a row with a code means that a bill, a
-- counter order, a GSP register, an opening balance, a voucher, a stock row
-- or another master record names it, so the code must not be deleted or
-- changed. Each view has one column named like its list's key. The result
-- and scratch tables of the query windows are not uses: they are rebuilt
-- from the documents.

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
UNION SELECT WareCode FROM StorageBatchTbl
-- counter orders, collected or not
UNION SELECT Cargoid FROM PosOrderItems WHERE Cargoid IS NOT NULL AND Cargoid <> ''
UNION SELECT WareCode FROM TabooList WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT Code FROM Initializtion WHERE Type IN ('StorageWare', 'BorrowWare', 'LoanWare') AND Code <> ''
UNION SELECT WareCode FROM InitWareBatch WHERE WareCode <> ''
UNION SELECT WareCode FROM Voucher WHERE WareCode IS NOT NULL AND WareCode <> ''
-- the GSP registers
UNION SELECT WareCode FROM sUpkeepFile WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sMassArchives WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sStopAndRefuse WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sExamApprove WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sInforFeedback WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sVerifyTest WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sBackWareInform WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sBackAccount WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sMassQuery WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sInjectoCheck WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sStockCheckNote WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sDisquAndOut WHERE WareCode IS NOT NULL AND WareCode <> ''
UNION SELECT WareCode FROM sMassAcceptNote WHERE WareCode IS NOT NULL AND WareCode <> '';

CREATE VIEW VerifyUnit AS
SELECT Unit AS CorpCode FROM StockFade WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM SellFade WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM Trust WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM BorrowLoan WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM Indent WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM Getpayment WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT Unit FROM IncomeCost WHERE Unit IS NOT NULL AND Unit <> ''
UNION SELECT PlanUnit FROM PlanList WHERE PlanUnit IS NOT NULL AND PlanUnit <> ''
UNION SELECT Code FROM Initializtion WHERE Type = 'OughtInOut' AND Code <> ''
UNION SELECT CorpCode FROM Initializtion WHERE CorpCode <> ''
UNION SELECT CorpCode FROM InitWareBatch WHERE CorpCode <> ''
UNION SELECT CorpCode FROM Voucher WHERE CorpCode IS NOT NULL AND CorpCode <> ''
UNION SELECT UnitCode FROM ComeGoFootNo WHERE UnitCode IS NOT NULL AND UnitCode <> ''
UNION SELECT UnitCode FROM ComeGoLimit WHERE UnitCode IS NOT NULL AND UnitCode <> ''
-- the GSP registers; the stop-sale and quality notices keep a handler in CorpCode
UNION SELECT CorpCode FROM sStopAndRefuse WHERE GspType = 'MRR' AND CorpCode IS NOT NULL AND CorpCode <> ''
UNION SELECT UnitCode FROM sInforFeedback WHERE UnitCode IS NOT NULL AND UnitCode <> ''
UNION SELECT CorpCode FROM sVerifyTest WHERE CorpCode IS NOT NULL AND CorpCode <> ''
UNION SELECT UnitCode FROM sBackWareInform WHERE UnitCode IS NOT NULL AND UnitCode <> ''
UNION SELECT CorpCode FROM sBackAccount WHERE CorpCode IS NOT NULL AND CorpCode <> ''
UNION SELECT CorpCode FROM sMassAcceptNote WHERE CorpCode IS NOT NULL AND CorpCode <> '';

CREATE VIEW VerifyStock AS
SELECT StorageCode AS StoreRoomCode FROM StockFade WHERE StorageCode IS NOT NULL AND StorageCode <> ''
UNION SELECT StorageCode FROM SellFade WHERE StorageCode IS NOT NULL AND StorageCode <> ''
UNION SELECT StorageCode FROM Trust WHERE StorageCode IS NOT NULL AND StorageCode <> ''
UNION SELECT ComeStorageCode FROM BorrowLoan WHERE ComeStorageCode IS NOT NULL AND ComeStorageCode <> ''
UNION SELECT OutStorageCode FROM BorrowLoan WHERE OutStorageCode IS NOT NULL AND OutStorageCode <> ''
UNION SELECT StorageCode FROM TblNearCost WHERE StorageCode <> ''
UNION SELECT StorageCode FROM StorageBatchTbl WHERE StorageCode <> ''
UNION SELECT StoreRoomCode FROM EnterpriseStoreRoom
UNION SELECT StoreRoomCode FROM Initializtion WHERE StoreRoomCode <> ''
UNION SELECT StoreRoomCode FROM InitWareBatch WHERE StoreRoomCode <> ''
UNION SELECT StoreRoomCode FROM Voucher WHERE StoreRoomCode IS NOT NULL AND StoreRoomCode <> ''
UNION SELECT DefultSRoomCode FROM SysData WHERE DefultSRoomCode IS NOT NULL AND DefultSRoomCode <> '';

CREATE VIEW VerifyDept AS
SELECT Dept AS DeptCode FROM StockFade WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM SellFade WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM Trust WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM BorrowLoan WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM Indent WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT PlanDept FROM PlanList WHERE PlanDept IS NOT NULL AND PlanDept <> ''
UNION SELECT Dept FROM Getpayment WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT Dept FROM IncomeCost WHERE Dept IS NOT NULL AND Dept <> ''
UNION SELECT DeptCode FROM PersonnelFile WHERE DeptCode IS NOT NULL AND DeptCode <> ''
UNION SELECT DeptCode FROM Voucher WHERE DeptCode IS NOT NULL AND DeptCode <> ''
UNION SELECT DeptCode FROM Wages WHERE DeptCode IS NOT NULL AND DeptCode <> ''
UNION SELECT FromDeptCode FROM MoveFile WHERE FromDeptCode IS NOT NULL AND FromDeptCode <> ''
UNION SELECT ToDeptCode FROM MoveFile WHERE ToDeptCode IS NOT NULL AND ToDeptCode <> ''
UNION SELECT DeptCode FROM FixedCard WHERE DeptCode IS NOT NULL AND DeptCode <> ''
-- the GSP registers
UNION SELECT DeptCode FROM sExamApprove WHERE DeptCode IS NOT NULL AND DeptCode <> ''
UNION SELECT DeptCode FROM sInforFeedback WHERE DeptCode IS NOT NULL AND DeptCode <> ''
UNION SELECT DeptCode FROM sTransferFeedback WHERE DeptCode IS NOT NULL AND DeptCode <> ''
UNION SELECT TransferDept FROM sTransferFeedback WHERE TransferDept IS NOT NULL AND TransferDept <> ''
UNION SELECT InceptDept FROM sTransferFeedback WHERE InceptDept IS NOT NULL AND InceptDept <> ''
UNION SELECT DeptCode FROM sGaugeCheckFile WHERE DeptCode IS NOT NULL AND DeptCode <> '';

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
UNION SELECT Keeper FROM StoreRoomFile WHERE Keeper IS NOT NULL AND Keeper <> ''
-- who sold at the counter
UNION SELECT PS FROM PosOrder WHERE PS IS NOT NULL AND PS <> ''
UNION SELECT PersonnelCode FROM Voucher WHERE PersonnelCode IS NOT NULL AND PersonnelCode <> ''
UNION SELECT PersonnelCode FROM Wages WHERE PersonnelCode IS NOT NULL AND PersonnelCode <> ''
UNION SELECT PersonelCode FROM MoveFile WHERE PersonelCode IS NOT NULL AND PersonelCode <> ''
-- the GSP registers
UNION SELECT PersonnelCode FROM sHealthExam WHERE PersonnelCode IS NOT NULL AND PersonnelCode <> ''
UNION SELECT PersonnelCode FROM sTransferFeedback WHERE PersonnelCode IS NOT NULL AND PersonnelCode <> ''
UNION SELECT AcceptPerson FROM sTransferFeedback WHERE AcceptPerson IS NOT NULL AND AcceptPerson <> ''
UNION SELECT AcceptPerson FROM sInforFeedback WHERE AcceptPerson IS NOT NULL AND AcceptPerson <> ''
UNION SELECT GivePerson FROM sVerifyTest WHERE GivePerson IS NOT NULL AND GivePerson <> ''
UNION SELECT AcceptPerson FROM sVerifyTest WHERE AcceptPerson IS NOT NULL AND AcceptPerson <> ''
UNION SELECT WritePerson FROM sBackWareInform WHERE WritePerson IS NOT NULL AND WritePerson <> ''
UNION SELECT MassManage FROM sStopAndRefuse WHERE MassManage IS NOT NULL AND MassManage <> ''
UNION SELECT CorpCode FROM sStopAndRefuse WHERE GspType <> 'MRR' AND CorpCode IS NOT NULL AND CorpCode <> '';

CREATE VIEW VerifyMoney AS
SELECT MoneyType AS MoneyCode FROM StockFade WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM SellFade WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM Trust WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM BorrowLoan WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM Indent WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM Getpayment WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyType FROM IncomeCost WHERE MoneyType IS NOT NULL AND MoneyType <> ''
UNION SELECT MoneyCode FROM SubjectFile WHERE MoneyCode IS NOT NULL AND MoneyCode <> ''
UNION SELECT MoneyCode FROM Voucher WHERE MoneyCode IS NOT NULL AND MoneyCode <> ''
UNION SELECT MoneyCode FROM FixedCard WHERE MoneyCode IS NOT NULL AND MoneyCode <> ''
-- the account set's own currency
UNION SELECT MoneyCode FROM SysData WHERE MoneyCode IS NOT NULL AND MoneyCode <> '';

-- The line item (Subject) of an income and expense bill is an income
-- item, an expense item or a payment way by the bill's kind; the account of
-- trade, money and income and expense bills is a payment way. Vouchers name
-- the item or way under its type.
CREATE VIEW VerifyIncome AS
SELECT Subject AS InOutCode FROM IncomeCost
WHERE ListType IN ('QTSRD','YSZKZJD','YFZKJSD','ZJZJD','SRZQCD') AND Subject IS NOT NULL AND Subject <> ''
UNION SELECT InOutCode FROM Voucher WHERE LOWER(InOutType) = 'income' AND InOutCode IS NOT NULL AND InOutCode <> '';

CREATE VIEW VerifyCost AS
SELECT Subject AS InOutCode FROM IncomeCost
WHERE ListType IN ('YBFYD','XJFYD','DTFYTXD','YSZKJSD','YFZKZJD','ZJJSD','FYZQCD') AND Subject IS NOT NULL AND Subject <> ''
UNION SELECT InOutCode FROM Voucher WHERE LOWER(InOutType) = 'cost' AND InOutCode IS NOT NULL AND InOutCode <> '';

CREATE VIEW VerifyInoutMode AS
SELECT InOutCode FROM StockFade WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT InOutCode FROM SellFade WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT InOutCode FROM Trust WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT InOutCode FROM IncomeCost WHERE InOutCode IS NOT NULL AND InOutCode <> ''
UNION SELECT Subject FROM IncomeCost WHERE ListType IN ('DTFYFSD','TXCKZZD') AND Subject IS NOT NULL AND Subject <> ''
UNION SELECT InOutMode FROM Getpayment WHERE InOutMode IS NOT NULL AND InOutMode <> ''
UNION SELECT InOutCode FROM Voucher WHERE LOWER(InOutType) = 'inoutmode' AND InOutCode IS NOT NULL AND InOutCode <> '';
