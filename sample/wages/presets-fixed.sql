-- The change methods an asset enters and leaves the books by.
INSERT INTO FixedMethod (FixedMethodCode, FixedMethodName, FixedMethodType, Active) VALUES
    ('01', '购入', '1', 0),
    ('02', '自建', '1', 0),
    ('03', '投资者投入', '1', 0),
    ('04', '捐赠', '1', 0),
    ('05', '盘盈', '1', 0),
    ('11', '出售', '0', 0),
    ('12', '报废', '0', 0),
    ('13', '毁损', '0', 0),
    ('14', '盘亏', '0', 0),
    ('15', '投资转出', '0', 0);
