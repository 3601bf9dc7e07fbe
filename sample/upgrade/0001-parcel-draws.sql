-- Sets made before they carried a version: the version row, the parcels each
-- outgoing line drew from (their rows for lines posted before are derived
-- after this script by replaying the parcels), the index of unpriced
-- movement lines, the fixed-asset and discount subjects with their voucher
-- slots, and one entry per fixed-asset code. A set may already have some of
-- these, so each is made only where it is missing. The views are made again
-- from the sample after every upgrade.
CREATE TABLE IF NOT EXISTS SchemaVersion (
    Version INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS ParcelDraw (
    LineId INTEGER NOT NULL,
    ParcelTable VARCHAR(20) NOT NULL,
    ParcelId INTEGER NOT NULL,
    Numb DOUBLE PRECISION NOT NULL DEFAULT 0,
    PRIMARY KEY (LineId, ParcelTable, ParcelId)
);

INSERT INTO Base (TblName, Flag, TypeFlag)
SELECT 'ParcelDraw', 0, 0 WHERE NOT EXISTS (SELECT 1 FROM Base WHERE TblName = 'ParcelDraw' AND TypeFlag = 0);
INSERT INTO Base (TblName, Flag, TypeFlag)
SELECT 'ParcelDraw', 0, 1 WHERE NOT EXISTS (SELECT 1 FROM Base WHERE TblName = 'ParcelDraw' AND TypeFlag = 1);

CREATE INDEX IF NOT EXISTS IX_BorrowLoan_Unpriced ON BorrowLoan (ListType, WareCode) WHERE PaymentAndTax = 0 OR PaymentAndTax IS NULL;

INSERT INTO SubjectFile (SubjectCode, SubjectName, SubjectGradeName, Kind, Propertiy, DirectionFlag, DetailFlag, ToSpell)
SELECT '1501', '固定资产', '固定资产', 'F', 'A', 1, 1, 'GDZC' WHERE NOT EXISTS (SELECT 1 FROM SubjectFile WHERE SubjectCode = '1501');
INSERT INTO SubjectFile (SubjectCode, SubjectName, SubjectGradeName, Kind, Propertiy, DirectionFlag, DetailFlag, ToSpell)
SELECT '1502', '累计折旧', '累计折旧', 'F', 'A', -1, 1, 'LJZJ' WHERE NOT EXISTS (SELECT 1 FROM SubjectFile WHERE SubjectCode = '1502');

INSERT INTO VoucherSubject (ListType, FlagCode, ItemName, SubjectCode)
SELECT 'XSTHD', 7, '销售折扣', '5501' WHERE NOT EXISTS (SELECT 1 FROM VoucherSubject WHERE ListType = 'XSTHD' AND FlagCode = 7);
INSERT INTO VoucherSubject (ListType, FlagCode, ItemName, SubjectCode)
SELECT 'WTJSD', 8, '销售折扣', '5501' WHERE NOT EXISTS (SELECT 1 FROM VoucherSubject WHERE ListType = 'WTJSD' AND FlagCode = 8);
INSERT INTO VoucherSubject (ListType, FlagCode, ItemName, SubjectCode)
SELECT 'JHTHD', 5, '退货差价', '5401' WHERE NOT EXISTS (SELECT 1 FROM VoucherSubject WHERE ListType = 'JHTHD' AND FlagCode = 5);

-- Cards refer to an entry by its code: a set with two entries of one code
-- stops here, and the message names this step.
DROP INDEX IF EXISTS IX_FixedList_FixedCode;
CREATE UNIQUE INDEX IF NOT EXISTS UX_FixedList_FixedCode ON FixedList (FixedCode);
