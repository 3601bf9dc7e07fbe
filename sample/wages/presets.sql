-- The wage items: one per item column of Wages; Formula 1 marks the numeric
-- ones.
INSERT INTO ViewField (ViewFieldDesc, FieldName, Formula) VALUES
    ('工龄', 'LengthOfService', 1),
    ('基本工资', 'BasicWages', 1),
    ('奖金', 'Prize', 1),
    ('加班小时', 'OvertimeHrNum', 1),
    ('加班工资', 'OvertimePay', 1),
    ('物价补贴', 'PriceSubsidy', 1),
    ('岗位津贴', 'StationSubsidy', 1),
    ('交通补贴', 'TrafficPay', 1),
    ('理发费', 'HaircutPay', 1),
    ('书报费', 'BkAndNpaperPay', 1),
    ('福利费', 'WelfareCosts', 1),
    ('上月结余', 'UltimoBalance', 1),
    ('病假天数', 'SickleaveDay', 1),
    ('病假扣款', 'SickleaveDeduct', 1),
    ('事假天数', 'AffairleaveDay', 1),
    ('事假扣款', 'AffairleaveDeduct', 1),
    ('已预支', 'Imprest', 1),
    ('应付工资', 'AccountPayable', 1),
    ('收入所得额', 'RealizationPay', 1),
    ('税率', 'Cess', 1),
    ('速算扣除数', 'SpeedNum', 1),
    ('减费用额', 'TaxBegining', 1),
    ('应纳税所得额', 'Taxable', 1),
    ('税后所得额', 'EndPay', 1),
    ('代发银行', 'AgentBank', 0),
    ('工资账号', 'PayAccountNum', 0),
    ('签名', 'Signature', 0);

-- What a rebuild empties of wages and fixed assets: with all data and with
-- the wage group. The item catalogue and the change methods come with the
-- account set and are never emptied.
INSERT INTO Base (TblName, Flag, TypeFlag) VALUES
    ('WagesList', 0, 0),
    ('Wages', 0, 0),
    ('WagesField', 0, 0),
    ('WagesFormula', 0, 0),
    ('CessFile', 0, 0),
    ('FixedList', 0, 0),
    ('FixedCard', 0, 0),
    ('FixedBalance', 0, 0),
    ('WagesList', 0, 2),
    ('Wages', 0, 2),
    ('WagesField', 0, 2),
    ('WagesFormula', 0, 2),
    ('CessFile', 0, 2),
    ('FixedList', 0, 2),
    ('FixedCard', 0, 2),
    ('FixedBalance', 0, 2),
    ('ViewField', 1, 0),
    ('FixedMethod', 1, 0);
