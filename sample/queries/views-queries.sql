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
