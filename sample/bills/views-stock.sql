-- Views over the posted bill lines (Id > 0: drafts are not posted) of bills
-- that were not reversed. The stock routines always state their own order.

-- Every outgoing line with the room the goods left. A cost adjustment moves
-- no quantity and is not listed. The cost repair reads it by kind: "+Id"
-- keeps planners from walking the (WareCode, Id) index for the id range.
CREATE VIEW OutList AS
SELECT WareCode, Numb, Cost, Id, BatchNo, CostPrice, CAST('StockFade' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM StockFade WHERE ListType IN ('JHTHD') AND +Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Cost, Id, BatchNo, CostPrice, CAST('SellFade' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM SellFade WHERE ListType IN ('XSD','ZYXSD') AND +Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Cost, Id, BatchNo, CostPrice, CAST('Trust' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM Trust WHERE ListType IN ('WTDXD','STDXTHD') AND +Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Cost, Id, BatchNo, CostPrice, CAST('BorrowLoan' AS VARCHAR(20)) AS TblName, ListType, ListNo, OutStorageCode AS StoreRoomCode
FROM BorrowLoan WHERE ListType IN ('BSD','JCD','JRHCD','JZD','ZYD','PHDCD','SPCFDA','SPZZDB','TJDBD','YJDBD') AND +Id > 0 AND (RedNo = 0 OR RedNo IS NULL);

-- Every incoming line with the room the goods entered.
CREATE VIEW ComeList AS
SELECT WareCode, Numb, Id, CAST('StockFade' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM StockFade WHERE ListType IN ('JHD','ZYJHD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Id, CAST('SellFade' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM SellFade WHERE ListType IN ('XSTHD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Id, CAST('Trust' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM Trust WHERE ListType IN ('STDXD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Id, CAST('Trust' AS VARCHAR(20)) AS TblName, ListType, ListNo, StorageCode AS StoreRoomCode
FROM Trust WHERE ListType IN ('WTDXTHD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT WareCode, Numb, Id, CAST('BorrowLoan' AS VARCHAR(20)) AS TblName, ListType, ListNo, ComeStorageCode AS StoreRoomCode
FROM BorrowLoan WHERE ListType IN ('BYD','JRD','JCHRD','SZD','PHDRD','SPCFDB','SPZZDA','TJDBD','YJDBD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL);

-- Incoming lines as parcels that outgoing lines draw from: the unit price is
-- what the line brought into the ledger per unit (a purchase without the tax
-- its bill carries apart), LNumb what is left of it.
CREATE VIEW WareComeList AS
SELECT Id, CAST('StockFade' AS VARCHAR(20)) AS TblName, ListType, ListNo, WareCode, StorageCode, Numb,
       CASE WHEN Numb IS NULL OR Numb = 0 THEN ExTaxPrice ELSE ROUND(CAST((COALESCE(PaymentForGoods, 0) - COALESCE(AgioSum, 0)) * 1.0 / Numb AS NUMERIC), 4) END AS ExTaxPrice,
       OutNumber, COALESCE(Numb, 0) - COALESCE(OutNumber, 0) AS LNumb, ValidDate, UsefulLife
FROM StockFade WHERE ListType IN ('JHD','ZYJHD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT Id, CAST('SellFade' AS VARCHAR(20)) AS TblName, ListType, ListNo, WareCode, StorageCode, Numb,
       CostPrice AS ExTaxPrice,
       OutNumber, COALESCE(Numb, 0) - COALESCE(OutNumber, 0) AS LNumb, ValidDate, UsefulLife
FROM SellFade WHERE ListType IN ('XSTHD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT Id, CAST('Trust' AS VARCHAR(20)) AS TblName, ListType, ListNo, WareCode, StorageCode, Numb,
       CASE WHEN Numb IS NULL OR Numb = 0 THEN ExTaxPrice ELSE ROUND(CAST((COALESCE(PaymentForGoods, 0) - COALESCE(AgioSum, 0)) * 1.0 / Numb AS NUMERIC), 4) END AS ExTaxPrice,
       OutNumber, COALESCE(Numb, 0) - COALESCE(OutNumber, 0) AS LNumb, ValidDate, UsefulLife
FROM Trust WHERE ListType IN ('STDXD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT Id, CAST('Trust' AS VARCHAR(20)) AS TblName, ListType, ListNo, WareCode, StorageCode, Numb,
       CostPrice AS ExTaxPrice,
       OutNumber, COALESCE(Numb, 0) - COALESCE(OutNumber, 0) AS LNumb, ValidDate, UsefulLife
FROM Trust WHERE ListType IN ('WTDXTHD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL)
UNION ALL
SELECT Id, CAST('BorrowLoan' AS VARCHAR(20)) AS TblName, ListType, ListNo, WareCode, ComeStorageCode, Numb,
       Price AS ExTaxPrice,
       OutNumber, COALESCE(Numb, 0) - COALESCE(OutNumber, 0) AS LNumb, ValidDate, UsefulLife
FROM BorrowLoan WHERE ListType IN ('BYD','JRD','JCHRD','SZD','PHDRD','SPCFDB','SPZZDA','TJDBD','YJDBD') AND Id > 0 AND (RedNo = 0 OR RedNo IS NULL);

-- The price of each ware's latest posted purchase, one row per ware.
CREATE VIEW NearStockPrice AS
SELECT WareCode, CASE WHEN Numb IS NULL OR Numb = 0 THEN ExTaxPrice ELSE ROUND(CAST((COALESCE(PaymentForGoods, 0) - COALESCE(AgioSum, 0)) * 1.0 / Numb AS NUMERIC), 4) END AS NearStockPrice
FROM StockFade s
WHERE s.ListType IN ('JHD','ZYJHD') AND s.Id > 0 AND (s.RedNo = 0 OR s.RedNo IS NULL)
  AND s.Id = (SELECT MAX(t.Id) FROM StockFade t
              WHERE t.WareCode = s.WareCode AND t.ListType IN ('JHD','ZYJHD') AND t.Id > 0 AND (t.RedNo = 0 OR t.RedNo IS NULL));

-- The last line id given out, which the settings load reads.
CREATE VIEW MaxListNo AS
SELECT MaxId FROM TBLpm;
