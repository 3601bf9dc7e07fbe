#!/usr/bin/env python3
"""Lays out the list templates of the wage and fixed-asset reports and of the
income-tax brackets with the list layout of the bill templates (their
Template writer and column helpers), reading the printed rows through the
data source "List", and writes them into resources/program/Report/."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'printing', 'tools'))
import make_bill_templates as bt  # noqa: E402

REPORT = os.path.join(ROOT, 'resources', 'program', 'Report')
PAGE_W, PAGE_H, MARGIN = 297, 210, 10
WIDTH = PAGE_W - 2 * MARGIN


def text(caption, field, width=22):
    return bt.col(caption, width, '[List.%s]' % field)


def number(caption, field, width, fmt, total=False):
    # The rows come from "List", not from the bill templates' "Lines".
    c = bt.numeric(caption, width, field, fmt, total)
    c['content'] = '[List.%s]' % field
    if total:
        c['total'] = 'SUM(List.%s)' % field
    return c


def money(caption, field, width=20):
    return number(caption, field, width, bt.MONEY, True)


def count(caption, field, width=12):
    return bt.col(caption, width, '[List.%s]' % field, 'right middle', 'number "0" hide-zero')


def fit(columns):
    used = sum(c['width'] for c in columns)
    scale = WIDTH / used
    for c in columns:
        c['width'] = c['width'] * scale
    return columns


def new_template(title):
    t = bt.Template(title)
    t.lines[2] = 'paper A4 landscape'
    t.lines[3] = 'margins %s %s %s %s' % (MARGIN, MARGIN, MARGIN, MARGIN)
    return t


def heading(t, y=0):
    t.text(0, y, WIDTH, 9, '[Title]', name='Caption', font='%s 16 bold' % bt.q(bt.SERIF), align='center middle')
    t.text(0, y + 10, WIDTH / 2, 6, '[UNITSIGN]', name='Company')
    t.text(WIDTH / 2, y + 10, WIDTH / 2, 6, '制表人：[LISTER]', name='Maker', align='right middle')


def caption_row(t, columns, y):
    x = 0
    for c in columns:
        t.text(x, y, c['width'], 7, c['caption'], name='Head' + c['caption'], font='%s 9 bold' % bt.q(bt.SANS),
               align='center middle', border='left top right bottom')
        x += c['width']


def value_row(t, columns):
    x = 0
    for c in columns:
        t.text(x, 0, c['width'], 6, c['content'], name='Cell' + c['caption'], align=c['align'], fmt=c['fmt'],
               border='left right bottom', shrink=c['align'] == 'left middle')
        x += c['width']


def totals_row(t, columns):
    x = 0
    label = 0
    for c in columns:
        if c['total'] is None and label == x:
            label += c['width']
        x += c['width']
    if label == 0 or not any(c['total'] for c in columns):
        return
    t.text(0, 0, label, 6, '合  计：', name='TotalLabel', font='%s 9 bold' % bt.q(bt.SANS), align='center middle',
           border='left right bottom')
    x = 0
    for c in columns:
        if x >= label:
            t.text(x, 0, c['width'], 6, '[%s]' % c['total'] if c['total'] else '', name='Total' + c['caption'],
                   align='right middle', fmt=c['fmt'], border='left right bottom')
        x += c['width']


def footer(t):
    t.band('page-footer', 5)
    t.text(0, 0, WIDTH / 2, 5, '打印：[PRINTER]  [Date] [Time]', name='Printed', font='%s 7' % bt.q(bt.SANS))
    t.text(WIDTH / 2, 0, WIDTH / 2, 5, '第 [Page] 页', name='PageNo', font='%s 7' % bt.q(bt.SANS),
           align='right middle')


def table(title, columns):
    """A list: heading and captions on every page, a row per record, totals."""
    columns = fit(columns)
    t = new_template(title)
    t.band('page-header', 25)
    heading(t)
    caption_row(t, columns, 18)
    t.band('master-data', 6, 'source "List"')
    value_row(t, columns)
    t.band('summary', 6)
    totals_row(t, columns)
    footer(t)
    return t


def slips(title, columns):
    """Pay slips: the captions above every person's row, to cut apart."""
    columns = fit(columns)
    t = new_template(title)
    t.band('page-header', 17)
    heading(t)
    t.band('group-header', 9, 'group "Slip" key %s' % bt.q('List.PersonnelCode'))
    caption_row(t, columns, 2)
    t.band('master-data', 6, 'source "List"')
    value_row(t, columns)
    t.band('group-footer', 4, 'group "Slip"')
    t.line(0, 2, WIDTH, 2, 0.2, name='CutLine')
    footer(t)
    return t


PAY_ITEMS = [money('基本工资', 'BasicWages'), money('奖金', 'Prize'), money('加班工资', 'OvertimePay'),
             money('物价补贴', 'PriceSubsidy'), money('岗位津贴', 'StationSubsidy'), money('交通补贴', 'TrafficPay'),
             money('理发费', 'HaircutPay'), money('书报费', 'BkAndNpaperPay'), money('福利费', 'WelfareCosts'),
             money('病假扣款', 'SickleaveDeduct'), money('事假扣款', 'AffairleaveDeduct'), money('已预支', 'Imprest'),
             money('应付工资', 'AccountPayable'), money('收入所得额', 'RealizationPay')]
PERSON = [text('部门名称', 'DeptName'), text('人员编码', 'PersonnelCode', 18), text('人员名称', 'PersonnelName', 18)]
DENOMINATIONS = [('壹佰元', 'HundredYuan'), ('伍拾元', 'FiveTenYuan'), ('贰拾元', 'TwoTenYuan'), ('壹拾元', 'TenYuan'),
                 ('伍元', 'FiveYuan'), ('贰元', 'TwoYuan'), ('壹元', 'OneYuan'), ('伍角', 'FiveJiao'),
                 ('贰角', 'TwoJiao'), ('壹角', 'OneJiao'), ('伍分', 'FiveCent'), ('贰分', 'TwoCent'),
                 ('壹分', 'OneCent')]
ASSET_VALUES = [money('原值', 'StanMoney'), money('累计折旧', 'Deprection'), money('净值', 'AlterDep'),
                money('预计净残值', 'NetWorth'), money('预计清理费', 'ClearCost')]
SUMMARY_KEYS = {
    'A': [text('卡片编号', 'FixedCardCode'), text('固资名称', 'FixedName', 30)],
    'B': [text('固资编码', 'FixedCode'), text('固资名称', 'FixedName', 30)],
    'C': [text('科目编码', 'FixedAccount'), text('科目名称', 'SubjectName', 30)],
    'D': [text('部门编码', 'DeptCode'), text('部门名称', 'DeptName', 30)],
}


def templates():
    wages = os.path.join(REPORT, 'FixedWageReport')
    yield wages, 'GZT', slips('工资条', [dict(c) for c in PERSON] + [dict(c) for c in PAY_ITEMS])
    yield wages, 'GZFFB', table('工资发放表', [dict(c) for c in PERSON] + [dict(c) for c in PAY_ITEMS]
                                + [text('签名', 'Signature', 16)])
    yield wages, 'GZHZB', table('工资汇总表', [dict(c) for c in PERSON] + [dict(c) for c in PAY_ITEMS])
    yield wages, 'PKB', table('配款表', [dict(c) for c in PERSON]
                              + [bt.col(caption, 10, '[List.%s]' % field, 'right middle', 'number "0" hide-zero',
                                        'SUM(List.%s)' % field) for caption, field in DENOMINATIONS])
    yield wages, 'GRSDSSBB', table('个人所得税申报表', [
        text('人员编码', 'PersonnelCode'), text('人员姓名', 'PersonnelName'), money('收入所得额', 'RealizationPay'),
        money('减费用额', 'TaxBegining'), money('应纳税所得额', 'Taxable'),
        bt.col('税率', 12, '[List.Cess]', 'right middle', 'number "0.##"'), money('速算扣除数', 'SpeedNum'),
        money('税后所得额', 'EndPay')])
    yield wages, 'GZFFML', table('工资发放目录', [text('工资表名称', 'WagesListName', 60),
                                                text('建表人', 'PersonnelName', 30), text('建表日期', 'AccountData', 30)])
    yield wages, 'GDZCQD', table('固定资产清单', [
        text('卡片编号', 'FixedCardCode'), text('固资编码', 'FixedCode'), text('固资名称', 'FixedName', 30),
        text('规格型号', 'Style'), text('使用部门', 'DeptName'), text('增加日期', 'FDate'),
        money('本位币', 'StanMoney'), money('累积折旧', 'Deprection'), money('净值', 'AlterDep'),
        text('折旧方法', 'DepMethod', 18), count('使用年限', 'UseAge')])
    yield wages, 'GDZCBDQKYEB', table('固定资产变动情况余额表', [
        text('固资编码', 'FixedCode'), text('固资名称', 'FixedName', 30), money('期初原值', 'InitAmount'),
        money('原值增加', 'AmountAdd'), money('原值减少', 'AmountCut'), money('期末原值', 'EndAmount'),
        money('期初累计折旧', 'InitDeprection'), money('累计折旧增加', 'DeprectionAdd'),
        money('累计折旧减少', 'DeprectionCut'), money('期末累计折旧', 'EndDeprection'),
        money('期初净值', 'InitAlterDep'), money('期末净值', 'EndAlterDep')])
    yield wages, 'GDZCZJJSB', table('固定资产折旧计算表', [
        text('卡片编号', 'FixedCardCode'), text('固资编码', 'FixedCode'), text('固资名称', 'FixedName', 30),
        text('折旧方法', 'DepMethod', 12), count('预计年限', 'UseAge'),
        bt.col('总工作量', 16, '[List.TotalWork]', 'right middle', 'number "0.##" hide-zero'),
        money('固资原值', 'StanMoney'), money('预计净残值', 'NetWorth'), text('计量单位', 'WorkUnit', 14),
        bt.col('本期工作量', 16, '[List.NowWork]', 'right middle', 'number "0.##" hide-zero'),
        money('计提折旧额', 'NowDeprection'), money('累计折旧', 'AddDeprection'), money('净值', 'CutAlterDep')])
    yield wages, 'GDZCLB', table('固定资产列表', [
        text('卡片编号', 'FixedCardCode', 26), text('固资编码', 'FixedCode', 26), text('固资名称', 'FixedName', 50),
        text('增加日期', 'FDate', 24), text('建卡人', 'PersonnelName', 24)])
    yield wages, 'GDZCLBJS', table('固定资产减少记录', [
        text('卡片编号', 'FixedCardCode', 26), text('固资编码', 'FixedCode', 26), text('固资名称', 'FixedName', 50),
        text('减少日期', 'CUTDate', 24), text('建卡人', 'PersonnelName', 24)])
    yield os.path.join(REPORT, 'FindReport'), 'FindKHJGGZ', table('客户价格跟踪', [
        text('货品名称', 'WareName', 40), text('单位名称', 'CorpName', 40),
        number('最高进价', 'MaxOutPay', 18, bt.PRICE), number('最低进价', 'MinOutPay', 18, bt.PRICE),
        number('最近进价', 'OutPay', 18, bt.PRICE), number('最高销价', 'MaxComePay', 18, bt.PRICE),
        number('最低销价', 'MinComePay', 18, bt.PRICE), number('最近销价', 'ComePay', 18, bt.PRICE)])
    for letter, keys in SUMMARY_KEYS.items():
        yield wages, 'GDZCHZB' + letter, table('固定资产汇总表', [dict(c) for c in keys]
                                               + [dict(c) for c in ASSET_VALUES])
    yield os.path.join(REPORT, 'BaseReport'), 'BaseGRSDSSL', table('个人所得税税率', [
        count('税率级别', 'CessCode', 15), money('应纳税所得额下限', 'LevelMin', 30),
        money('应纳税所得额上限', 'LevelMax', 30), bt.col('税率(%)', 16, '[List.Cess]', 'right middle', 'number "0.##"'),
        money('速算扣除数', 'SpeedNum', 20)])


def main():
    written = 0
    for folder, stem, template in templates():
        os.makedirs(folder, exist_ok=True)
        template.write(os.path.join(folder, stem + bt.EXT))
        written += 1
    print('%d templates in %s' % (written, os.path.abspath(REPORT)))


if __name__ == '__main__':
    sys.exit(main())
