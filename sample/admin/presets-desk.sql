-- The card file needs one box to start with.
INSERT INTO CardCase (BoxId, CardName) VALUES (0, '常用名片');

INSERT INTO TableInfo (ItemCode, EnglishName, ChineseName, SaveFileName, SaveFlag) VALUES
    ('01', '', '基础资料', NULL, 0),
    ('0101', 'WareFile', '货品档案', NULL, 0),
    ('0102', 'CorpFile', '往来单位', NULL, 0),
    ('0103', 'StoreRoomFile', '仓库档案', NULL, 0),
    ('0104', 'SubjectFile', '收支科目', NULL, 0),
    ('0105', 'PersonnelFile', '职员档案', NULL, 0),
    ('0106', 'DeptFile', '部门档案', NULL, 0),
    ('0107', 'DutyFile', '职务档案', NULL, 0),
    ('0108', 'TaxBasicFile', '个税基数', NULL, 0),
    ('0109', 'MoneyFile', '币种档案', NULL, 0),
    ('0110', 'BriefFile', '摘要档案', NULL, 0),
    ('0111', 'InOutFile', '收支项目', NULL, 0),
    ('0112', 'VoucherTypeFile', '凭证类型', NULL, 0),
    ('02', '', '业务单据', NULL, 0),
    ('0201', 'StockFade', '进货类单据', NULL, 0),
    ('0202', 'SellFade', '销售类单据', NULL, 0),
    ('0203', 'Trust', '委托代销单据', NULL, 0),
    ('0204', 'BorrowLoan', '借进借出单据', NULL, 0),
    ('0205', 'Indent', '订货单', NULL, 0),
    ('0206', 'PlanList', '计划单', NULL, 0),
    ('0207', 'Getpayment', '收付款单', NULL, 0),
    ('0208', 'IncomeCost', '收入费用单', NULL, 0);

-- A rebuild empties the card file and the notepad with the other entered
-- tables; the card file puts its first box back when it opens.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES ('CardCase', 0, 0), ('NotePad', 0, 0);
