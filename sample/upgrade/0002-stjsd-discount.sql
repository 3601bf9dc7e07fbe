-- Sets made before a settlement of goods consigned in booked its discount
-- apart: the discount slot of that settlement, and the stock index that
-- reads the goods' amounts without the tax their bills carry apart.
INSERT INTO VoucherSubject (ListType, FlagCode, ItemName, SubjectCode)
SELECT 'STJSD', 7, '销售折扣', '5501' WHERE NOT EXISTS (SELECT 1 FROM VoucherSubject WHERE ListType = 'STJSD' AND FlagCode = 7);

DROP INDEX IF EXISTS IX_StockFade_Stock;
CREATE INDEX IX_StockFade_Stock ON StockFade (ListType, WareCode, StorageCode, Id, Numb, PaymentForGoods, PaymentAndTax, AgioSum, Cost);
DROP INDEX IF EXISTS IX_SellFade_Stock;
CREATE INDEX IX_SellFade_Stock ON SellFade (ListType, WareCode, StorageCode, Id, Numb, PaymentForGoods, PaymentAndTax, AgioSum, Cost);
DROP INDEX IF EXISTS IX_Trust_Stock;
CREATE INDEX IX_Trust_Stock ON Trust (ListType, WareCode, StorageCode, Id, Numb, PaymentForGoods, PaymentAndTax, AgioSum, Cost);
