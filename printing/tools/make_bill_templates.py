#!/usr/bin/env python3
"""Lays out the report templates of the print dialogs, in the report template
format of platform/report: the bill templates of the bill print dialog from
each kind's columns (Report/ListReport/), the list templates of the list
print dialog, the voucher and fixed-asset card, and the GSP registers. The
files it writes are what the program reads; they may be tuned by hand
afterwards (or in the designer)."""

import os
import sys

REPORT = os.path.join(os.path.dirname(__file__), '..', '..', 'resources', 'program', 'Report')
OUT = os.path.join(REPORT, 'ListReport')
EXT = '.rpt'

PAGE_W, PAGE_H, MARGIN = 241, 140, 8
WIDTH = PAGE_W - 2 * MARGIN
SANS, SERIF, MONO = 'Noto Sans CJK SC', 'Noto Serif CJK SC', 'Noto Sans Mono CJK SC'

TITLES = {
    'YHD': '要货单', 'PHDRD': '配货调入单', 'PHDCD': '配货调出单', 'QHDJD': '缺货登记单',
    'JRD': '借入单', 'JRHCD': '借入还出单', 'JCD': '借出单', 'JCHRD': '借出还入单',
    'ZYD': '自用单', 'BSD': '报损单', 'BYD': '报溢单', 'JZD': '捐赠单', 'SZD': '受赠单',
    'TJDBD': '同价调拨单', 'YJDBD': '异价调拨单', 'SPTJD': '成本调价单',
    'CGJHD': '采购计划单', 'XSJHD': '销售计划单',
    'YBFYD': '一般费用单', 'XJFYD': '现金费用单', 'QTSRD': '其他收入单', 'TXCKZZD': '提现存款转账单',
    'DTFYFSD': '待摊费用发生单', 'DTFYTXD': '待摊费用摊销单',
    'YSZKZJD': '应收账款增加单', 'YSZKJSD': '应收账款减少单', 'YFZKZJD': '应付账款增加单', 'YFZKJSD': '应付账款减少单',
    'ZJZJD': '资金增加单', 'ZJJSD': '资金减少单', 'SRZQCD': '收入转期初单', 'FYZQCD': '费用转期初单',
    'SKD': '收款单', 'FKD': '付款单', 'YSD': '预收单', 'YFD': '预付单',
    'XJD': '询价单', 'BJD': '报价单', 'CGDD': '采购定单', 'XSDD': '销售定单',
    'STJSD': '受托结算单', 'WTJSD': '委托结算单',
    'XSD': '销售单', 'XSTHD': '销售退货单', 'ZYXSD': '直运销售单', 'JCZXSD': '借出转销售单',
    'WTDXD': '委托代销单', 'WTDXTHD': '委托代销退回单', 'STDXD': '受托代销单', 'STDXTHD': '受托代销退回单',
    'JHD': '进货单', 'JHTHD': '进货退货单', 'ZYJHD': '直运进货单', 'JRZJHD': '借入转进货单',
    'SPCFD': '货品拆分单', 'SPZZD': '货品组装单',
}

GROUPS = [
    ('Plan', False, ['CGJHD', 'XSJHD'], 'plan'),
    ('SellFade', True, ['XSD', 'XSTHD', 'ZYXSD', 'JCZXSD'], 'sales'),
    ('IncomeCost', False, ['YBFYD', 'XJFYD', 'QTSRD', 'TXCKZZD', 'DTFYFSD', 'DTFYTXD', 'YSZKZJD', 'YSZKJSD',
                           'YFZKZJD', 'YFZKJSD', 'ZJZJD', 'ZJJSD', 'SRZQCD', 'FYZQCD'], 'income'),
    ('Indent', True, ['CGDD', 'XSDD', 'XJD', 'BJD'], 'orders'),
    ('Getpayment', False, ['SKD', 'FKD', 'YSD', 'YFD'], 'payments'),
    ('Trust', True, ['WTDXD', 'WTDXTHD', 'STDXD', 'STDXTHD', 'WTJSD', 'STJSD'], 'consignment'),
    ('StockFade', True, ['JHD', 'JHTHD', 'ZYJHD', 'JRZJHD'], 'purchases'),
    ('BorrowLoan', False, ['JRD', 'JRHCD', 'JCD', 'JCHRD', 'ZYD', 'BSD', 'BYD', 'JZD', 'SZD', 'TJDBD', 'YJDBD',
                           'SPTJD', 'QHDJD', 'YHD', 'PHDRD', 'PHDCD'], 'movements'),
    ('Join', False, ['SPCFD', 'SPZZD'], 'join'),
]

QTY = '#,##0.####'
PRICE = '#,##0.00##'
MONEY = '#,##0.00'
RATE = '0.##%'


def q(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def num(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


class Template:
    def __init__(self, title, paper=None, margin=MARGIN):
        self.lines = ['report-template 1', 'title ' + q(title),
                      paper or 'paper custom %s %s portrait' % (PAGE_W, PAGE_H),
                      'margins %s %s %s %s' % (margin, margin, margin, margin),
                      'default-font %s 9' % q(SANS)]
        self.count = {}

    def name(self, stem):
        self.count[stem] = self.count.get(stem, 0) + 1
        return '%s%d' % (stem, self.count[stem])

    def band(self, kind, height, *props):
        self.lines.append('')
        self.lines.append('band %s %s' % (kind, num(height)))
        for p in props:
            self.lines.append('  ' + p)

    def text(self, x, y, w, h, content, name=None, font=None, align=None, fmt=None, border=None, shrink=False):
        self.lines.append('  text ' + q(name or self.name('Text')))
        self.lines.append('    at %s %s %s %s' % (num(x), num(y), num(w), num(h)))
        self.lines.append('    content ' + q(content))
        if font:
            self.lines.append('    font ' + font)
        if align and align != 'left middle':
            self.lines.append('    align ' + align)
        if fmt:
            self.lines.append('    format ' + fmt)
        if border:
            self.lines.append('    border %s 0.2' % border)
        if shrink:
            self.lines.append('    shrink')

    def line(self, x1, y1, x2, y2, width=0.3, name=None):
        self.lines.append('  line ' + q(name or self.name('Line')))
        self.lines.append('    from %s %s to %s %s' % (num(x1), num(y1), num(x2), num(y2)))
        self.lines.append('    width %s' % num(width))

    def write(self, path):
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write('\n'.join(self.lines) + '\n')


# A column: caption, width, content, alignment, format, and what its total is.
def col(caption, width, content, align='left middle', fmt=None, total=None):
    return dict(caption=caption, width=width, content=content, align=align, fmt=fmt, total=total)


NO = col('序号', 9, '[Line]', 'center middle')
CODE = col('货品编码', 24, '[Lines.WareCode]')
NAME = col('货品名称', 46, '[Lines.WareName]')
STANDARD = col('规格', 24, '[Lines.Standard]')
UNIT = col('单位', 10, '[Lines.CountUnit]', 'center middle')
BATCH = col('批号', 20, '[Lines.BatchNumb]')


def numeric(caption, width, field, fmt, total=False):
    return col(caption, width, '[Lines.%s]' % field, 'right middle', 'number ' + q(fmt) + ' hide-zero',
               'SUM(Lines.%s)' % field if total else None)


def fit(columns):
    """Gives the slack of the full width to the name column."""
    used = sum(c['width'] for c in columns)
    for c in columns:
        if c['caption'] in ('货品名称', '项目', '收付款账户'):
            c['width'] += WIDTH - used
            return columns
    columns[-1]['width'] += WIDTH - used
    return columns


def trade_columns(letter, batch=True):
    head = [dict(NO), dict(CODE), dict(NAME), dict(STANDARD), dict(UNIT)] + ([dict(BATCH)] if batch else [])
    qty = numeric('数量', 17, 'Numb', QTY, True)
    if letter == 'A':
        cols = head + [qty, numeric('单价', 20, 'ExTaxPrice', PRICE), numeric('金额', 26, 'PaymentAndTax', MONEY, True)]
        capital = 'PaymentAndTax'
    elif letter == 'B':
        cols = head + [qty, numeric('单价', 18, 'ExTaxPrice', PRICE), numeric('折扣率', 13, 'AgioRate', RATE),
                       numeric('折扣额', 20, 'AgioSum', MONEY, True), numeric('折后金额', 24, 'AgioMoney', MONEY, True)]
        capital = 'AgioMoney'
    elif letter == 'C':
        cols = head + [qty, numeric('单价', 18, 'ExTaxPrice', PRICE), numeric('金额', 20, 'PaymentForGoods', MONEY, True),
                       numeric('税率', 11, 'TaxRate', RATE), numeric('税额', 18, 'Tax', MONEY, True),
                       numeric('价税合计', 22, 'PaymentAndTax', MONEY, True)]
        capital = 'PaymentAndTax'
    else:
        cols = head + [qty, numeric('含税单价', 18, 'IncTaxPrice', PRICE),
                       numeric('价税合计', 22, 'PaymentAndTax', MONEY, True), numeric('税率', 11, 'TaxRate', RATE),
                       numeric('税额', 18, 'Tax', MONEY, True), numeric('不含税金额', 22, 'PaymentForGoods', MONEY, True)]
        capital = 'PaymentAndTax'
    if batch and len(cols) > 11:
        # Wide formats leave the batch out rather than squeeze the names.
        cols = [c for c in cols if c['caption'] != '批号']
    return fit(cols), capital


def movement_columns():
    cols = [dict(NO), dict(CODE), dict(NAME), dict(STANDARD), dict(UNIT), dict(BATCH), numeric('数量', 18, 'Numb', QTY, True),
            numeric('单价', 22, 'Price', PRICE), numeric('金额', 28, 'PaymentAndTax', MONEY, True)]
    return fit(cols), 'PaymentAndTax'


def plan_columns():
    cols = [dict(NO), dict(CODE), dict(NAME), dict(STANDARD), dict(UNIT), numeric('库存数量', 17, 'StockNumber', QTY),
            numeric('计划数量', 17, 'PlanNumber', QTY, True), numeric('单价', 18, 'Price', PRICE),
            numeric('金额', 24, 'PaymentAndTax', MONEY, True), col('供货单位', 30, '[PLANUNIT]')]
    cols[2]['width'] = 30
    return fit(cols), 'PaymentAndTax'


def money_columns(caption, field):
    cols = [dict(NO), col(caption, 60, '[Lines.%s]' % field), numeric('金额', 40, 'PaymentAndTax', MONEY, True),
            col('备注', 60, '[Lines.Remark]')]
    return fit(cols), 'PaymentAndTax'


def head_fields(group, kind, half):
    """Two rows of the bill head beside the number and the date."""
    partner = {'purchases': '供货单位', 'sales': '购货单位', 'consignment': '往来单位', 'orders': '往来单位',
               'payments': '往来单位', 'income': '往来单位', 'movements': '往来单位'}.get(group)
    if group == 'plan':
        return [('部门', '[DEPT]'), ('计划员', '[CLERK]'), ('货品类别', '[WARETYPENAME]')], \
               [('计划期间', '[Lines.StartDate] 至 [Lines.EndDate]'), ('摘要', '[Lines.Docket]')]
    if group == 'join':
        return [('部门', '[DEPT]'), ('经办人', '[CLERK]'), ('出库仓库', '[OUTSTOREROOM]')], \
               [('入库仓库', '[COMESTOREROOM]'), ('摘要', '[Lines.Docket]')]
    room = {'purchases': ('入库仓库', '[COMESTOREROOM]'), 'sales': ('出库仓库', '[OUTSTOREROOM]'),
            'consignment': ('仓库', '[STOREROOM]'), 'movements': ('出库仓库', '[OUTSTOREROOM]')}.get(group)
    first = [(partner, '[UNITNAME]'), ('部门', '[DEPT]'), ('经办人', '[CLERK]')]
    second = []
    if room:
        second.append(room)
    if group == 'movements':
        second.append(('入库仓库', '[COMESTOREROOM]'))
    if group != 'movements':
        second.append(('币种', '[MONEYTYPE]'))
    second.append(('源单号', '[SOURCENO]'))
    if group in ('purchases', 'sales', 'orders'):
        second.append(('源单类型', '[PILING]'))
    return first, second


def footer_fields(group):
    if group in ('purchases', 'consignment'):
        return [('结算方式', '[INOUTNAME]'), ('结算金额', '[MONEYSUM]'), ('费用', '[POUNDAGE]')]
    if group == 'sales':
        return [('结算方式', '[INOUTNAME]'), ('结算金额', '[MONEYSUM]'), ('行数', '[TOTALNO]')]
    if group == 'income':
        return [('支付方式', '[INOUTNAME]'), ('支付金额', '[MONEYSUM]')]
    return []


def labelled_row(t, y, fields):
    per = WIDTH / max(3, len(fields))
    x = 0
    for label, content in fields:
        t.text(x, y, 18, 6, label + '：', align='left middle')
        t.text(x + 18, y, per - 20, 6, content, shrink=True)
        x += per


def bill(kind, group, letter=None, half=None):
    title = TITLES[kind]
    t = Template(title)
    if group in ('purchases', 'sales', 'consignment', 'orders'):
        columns, capital = trade_columns(letter, batch=group != 'orders')
    elif group == 'plan':
        columns, capital = plan_columns()
    elif group == 'payments':
        columns, capital = money_columns('收付款账户', 'InOutMode')
    elif group == 'income':
        columns, capital = money_columns('项目', 'Subject')
    else:
        columns, capital = movement_columns()

    first, second = head_fields(group, kind, half)
    t.band('group-header', 40, 'group "Bill" key %s new-page repeat' % q("Lines.UnitSign & '/' & Lines.ListNo"))
    t.text(0, 0, WIDTH, 7, '[UNITSIGN]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    caption = '[Title]'
    if half:
        caption += {('SPCFD', 'A'): '（拆分货品）', ('SPCFD', 'B'): '（拆分所得）',
                    ('SPZZD', 'A'): '（组装所得）', ('SPZZD', 'B'): '（组装用料）'}[(kind, half)]
    t.text(50, 7, WIDTH - 100, 9, caption, name='Caption', font='%s 16 bold' % q(SERIF), align='center middle')
    t.line(WIDTH / 2 - 30, 16.3, WIDTH / 2 + 30, 16.3, 0.4, name='TitleRule1')
    t.line(WIDTH / 2 - 30, 17.1, WIDTH / 2 + 30, 17.1, 0.2, name='TitleRule2')
    t.text(0, 12, 60, 6, '日期：[Lines.HappenDate]', name='Date', fmt='date "yyyy年M月d日"')
    t.text(WIDTH - 75, 12, 75, 6, '单号：[LISTNO]', name='BillNo', font='%s 9' % q(MONO), align='right middle')
    labelled_row(t, 19, first)
    labelled_row(t, 25, second)
    x = 0
    for c in columns:
        t.text(x, 33, c['width'], 7, c['caption'], name='Head' + c['caption'], font='%s 9 bold' % q(SANS),
               align='center middle', border='left top right bottom')
        x += c['width']

    t.band('master-data', 6, 'source "Lines"')
    x = 0
    for c in columns:
        font = '%s 9' % q(MONO) if c['content'] in ('[Lines.WareCode]', '[Line]') else None
        t.text(x, 0, c['width'], 6, c['content'], name='Cell' + c['caption'], font=font, align=c['align'],
               fmt=c['fmt'], border='left right bottom', shrink=c['align'] == 'left middle')
        x += c['width']

    footer = footer_fields(group)
    t.band('group-footer', 28 if footer else 22, 'group "Bill"')
    x = 0
    label_width = 0
    for c in columns:
        if c['total'] is None and label_width == x:
            label_width += c['width']
        x += c['width']
    t.text(0, 0, label_width, 6, '合    计', name='TotalLabel', font='%s 9 bold' % q(SANS), align='center middle',
           border='left right bottom')
    x = 0
    for c in columns:
        if x >= label_width:
            content = '[%s]' % c['total'] if c['total'] else ''
            t.text(x, 0, c['width'], 6, content, name='Total' + c['caption'], align='right middle', fmt=c['fmt'],
                   border='left right bottom')
        x += c['width']
    t.text(0, 6, 28, 7, '金额大写：', name='CapitalsLabel', font='%s 9 bold' % q(SANS), align='center middle',
           border='left right bottom')
    t.text(28, 6, WIDTH - 28 - 50, 7, '[SUM(Lines.%s)]' % capital, name='Capitals', fmt='custom "capitals"',
           border='right bottom')
    t.text(WIDTH - 50, 6, 50, 7, '￥[SUM(Lines.%s)]' % capital, name='CapitalsFigure', align='right middle',
           fmt='number "#,##0.00"', border='right bottom')
    y = 14
    if footer:
        labelled_row(t, y, footer)
        y += 6
    signatures = [('制单', '[LISTER]'), ('审核', ''), ('经办', '[CLERK]'), ('仓管', ''), ('签收', '')]
    per = WIDTH / len(signatures)
    for i, (label, content) in enumerate(signatures):
        t.text(i * per, y + 1, 12, 6, label + '：')
        t.text(i * per + 12, y + 1, per - 14, 6, content)
        t.line(i * per + 12, y + 6.5, i * per + per - 3, y + 6.5, 0.2, name='Sign%d' % (i + 1))

    t.band('page-footer', 5)
    t.text(0, 0, WIDTH / 2, 5, '打印：[PRINTER]  [Date] [Time]', name='Printed', font='%s 7' % q(SANS))
    t.text(WIDTH / 2, 0, WIDTH / 2, 5, '第 [Page] 页', name='PageNo', font='%s 7' % q(SANS), align='right middle')
    return t


def main():
    # The list layouts reuse this module's pieces, so they load after it.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from list_templates import write_list_templates
    os.makedirs(OUT, exist_ok=True)
    written = 0
    for stem, letters, kinds, group in GROUPS:
        for kind in kinds:
            if letters:
                for letter in 'ABCD':
                    bill(kind, group, letter).write(os.path.join(OUT, stem + kind + letter + EXT))
                    written += 1
            elif group == 'join':
                for half in 'AB':
                    bill(kind, group, half=half).write(os.path.join(OUT, stem + kind + half + EXT))
                    written += 1
            else:
                bill(kind, group).write(os.path.join(OUT, stem + kind + EXT))
                written += 1
    print('%d templates in %s' % (written, os.path.abspath(OUT)))
    print('%d list, document and GSP templates in %s' % (write_list_templates(), os.path.abspath(REPORT)))


if __name__ == '__main__':
    sys.exit(main())
