"""The list layout of the list print dialog's templates (title, company,
subtitle, dates, printer, column heads, rows, totals, page n of m), and the
voucher, fixed-asset card and GSP register templates, built from the pieces
of make_bill_templates."""

import os

from make_bill_templates import MONO, REPORT, SANS, SERIF, Template, col, q

EXT = '.rpt'
MARGIN = 10
PORTRAIT = ('paper A4 portrait', 210 - 2 * MARGIN)
LANDSCAPE = ('paper A4 landscape', 297 - 2 * MARGIN)

MONEY = '#,##0.00'
QTY = '#,##0.####'
PRICE = '#,##0.00##'


def text_col(caption, width, field, source='List'):
    return col(caption, width, '[%s.%s]' % (source, field))


def var_col(caption, width, variable, align='center middle'):
    return col(caption, width, '[%s]' % variable, align)


def num_col(caption, width, field, fmt, total=False, source='List'):
    return col(caption, width, '[%s.%s]' % (source, field), 'right middle', 'number ' + q(fmt),
               'SUM(%s.%s)' % (source, field) if total else None)


def date_col(caption, width, field, source='List'):
    return col(caption, width, '[%s.%s]' % (source, field), 'center middle', 'date "yyyy-MM-dd"')


def scaled(columns, width):
    """Stretches or shrinks the columns to the page's width."""
    used = sum(c['width'] for c in columns)
    out = [dict(c, width=c['width'] * width / used) for c in columns]
    return out


def heads(t, columns, y, height=7):
    x = 0
    for c in columns:
        t.text(x, y, c['width'], height, c['caption'], font='%s 9 bold' % q(SANS),
               align='center middle', border='left top right bottom', shrink=True)
        x += c['width']


def cells(t, columns, height=6):
    x = 0
    for c in columns:
        font = '%s 9' % q(MONO) if c['content'].endswith('Code]') else None
        t.text(x, 0, c['width'], height, c['content'], font=font, align=c['align'],
               fmt=c['fmt'], border='left right bottom', shrink=c['align'] == 'left middle')
        x += c['width']


def totals(t, columns, label='合    计'):
    label_width = 0
    for c in columns:
        if c['total']:
            break
        label_width += c['width']
    if label_width == 0:
        label_width = columns[0]['width']
    t.text(0, 0, label_width, 6, label, name='TotalLabel', font='%s 9 bold' % q(SANS), align='center middle',
           border='left right bottom')
    x = 0
    for c in columns:
        if x >= label_width:
            t.text(x, 0, c['width'], 6, '[%s]' % c['total'] if c['total'] else '', align='right middle', fmt=c['fmt'], border='left right bottom')
        x += c['width']


def page_footer(t, width):
    t.band('page-footer', 6)
    t.text(0, 1, width / 2, 5, '打印人：[PRINTER]    打印日期：[Date]', name='Printed', font='%s 8' % q(SANS))
    t.text(width / 2, 1, width / 2, 5, '第 [Page] 页  共 [TotalPages] 页', name='PageNo', font='%s 8' % q(SANS),
           align='right middle')


def list_report(title, columns, landscape=False, dates=False, source='List', sum_lines=0, left=None, group=None,
                closing=None):
    """left: the header's left line in place of the dates or the account set;
    group: (key, text), a line above the rows of each group; closing: a line
    under the rows in place of the column totals."""
    paper, width = LANDSCAPE if landscape else PORTRAIT
    columns = scaled(columns, width)
    t = Template(title, paper=paper, margin=MARGIN)
    t.band('page-header', 33)
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '[Title]', name='Caption', font='%s 16 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 28, 16.3, width / 2 + 28, 16.3, 0.4, name='TitleRule1')
    t.line(width / 2 - 28, 17.1, width / 2 + 28, 17.1, 0.2, name='TitleRule2')
    t.text(0, 18, width, 5, '[REPORTNAME]', name='Subtitle', align='center middle', shrink=True)
    if left is None:
        left = '日期：[BEGINDATE] 至 [ENDDATE]' if dates else '[SOLVANTA]'
    t.text(0, 22, width / 2, 5, left, name='Dates', font='%s 8' % q(SANS), shrink=True)
    t.text(width / 2, 22, width / 2, 5, '打印人：[PRINTER]', name='Printer', font='%s 8' % q(SANS),
           align='right middle')
    heads(t, columns, 26)
    if group:
        key, text = group
        t.band('group-header', 7, 'group "Group" key %s repeat' % q(key))
        t.text(0, 0, width, 7, text, name='GroupLine', font='%s 9 bold' % q(SANS), border='left right bottom',
               shrink=True)
    t.band('master-data', 6, 'source %s' % q(source))
    cells(t, columns)
    if closing:
        t.band('summary', 7)
        t.text(0, 0, width, 7, closing, name='Closing', font='%s 9 bold' % q(SANS), align='right middle',
               border='left right bottom', shrink=True)
    elif sum_lines:
        # The window's own totals lines, with its decimals.
        t.band('summary', 6 * sum_lines + 2)
        for n in range(sum_lines):
            t.text(0, 1 + 6 * n, width, 6, '[SSUMSTRING%d]' % (n + 1), name='Totals%d' % (n + 1),
                   font='%s 9 bold' % q(SANS), shrink=True)
    elif any(c['total'] for c in columns):
        t.band('summary', 6)
        totals(t, columns)
    page_footer(t, width)
    return t


STOP = var_col('状态', 12, 'STOPFLAG')


def inout(caption):
    return [text_col(caption + '编码', 25, 'InOutCode'), text_col(caption + '名称', 45, 'InOutName'),
            text_col('对应科目', 40, 'SubjectCode'), text_col('备注', 50, 'ReMark'), STOP]


def partner_ware(partner):
    return [text_col('存货仓库', 28, 'StoreRoomName'), text_col('货品编码', 26, 'Code'), text_col('货品名称', 44, 'WareName'),
            text_col(partner, 40, 'CorpName'), num_col('成本单价', 22, 'Price', PRICE),
            num_col('数量', 20, 'Num', QTY, True), num_col('总金额', 26, 'Qian', MONEY, True)]


SUBJECT_AMOUNT = [text_col('科目编码', 40, 'Code'), text_col('科目名称', 80, 'SubjectName'),
                  num_col('期初金额', 50, 'Qian', MONEY, True)]

BASE = {
    'BaseBMDA': ('部门档案', [text_col('部门编码', 30, 'DeptCode'), text_col('部门名称', 50, 'DeptName'),
                          text_col('备注', 80, 'ReMark'), STOP], False),
    'BaseYGDA': ('员工档案', [text_col('员工编码', 20, 'PersonnelCode'), text_col('员工姓名', 24, 'PersonnelName'),
                          var_col('性别', 10, 'SEX'), text_col('所属分店', 36, 'EnterpriseID'),
                          text_col('所属部门', 26, 'DeptCode'), text_col('职务', 20, 'DutyCode'),
                          date_col('雇用日期', 22, 'EmployDate'), text_col('电话', 28, 'Tel'),
                          text_col('地址', 60, 'Address'), STOP], True),
    'BaseBZHL': ('币种汇率', [text_col('币种编码', 30, 'MoneyCode'), text_col('币种名称', 60, 'MoneyName'),
                          num_col('汇率', 40, 'ExchRate', '0.0000'), STOP], False),
    'BaseZYBM': ('摘要编码', [text_col('摘要编码', 28, 'BriefCode'), text_col('摘要助记符', 30, 'BriefZJF'),
                          text_col('摘要内容', 100, 'BriefContent'), STOP], False),
    'BaseFYBM': ('费用编码', inout('费用'), False),
    'BaseSRBM': ('收入编码', inout('收入'), False),
    'BaseSZFS': ('收支编码', [text_col('收支方式编码', 30, 'InOutCode'), text_col('收支方式名称', 50, 'InOutName'),
                          var_col('属性', 16, 'KIND'), text_col('对应科目', 50, 'SubjectCode'), STOP], False),
    'BasePZLB': ('凭证类别', [text_col('凭证类别编码', 30, 'VTypeCode'), text_col('凭证类别全名', 70, 'VTypeName'),
                          var_col('凭证类别属性', 30, 'VTYPEPROPERTY'), STOP], False),
    'BaseCKDA': ('仓库档案', [text_col('仓库编码', 28, 'StoreRoomCode'), text_col('仓库名称', 44, 'StoreRoomName'),
                          text_col('所属分店', 44, 'EnterpriseID'), text_col('保管员', 24, 'Keeper'),
                          text_col('备注', 40, 'ReMark'), STOP], False),
    'BaseKCSP': ('库存货品', [text_col('货品编码', 26, 'WareCode'), text_col('货品名称', 50, 'WareName'),
                          text_col('规格', 30, 'Standard'), text_col('型号', 20, 'Type'),
                          col('单位', 12, '[List.Unit]', 'center middle'), text_col('产地', 30, 'Home'),
                          var_col('计价方法', 22, 'PRICEMETHOD'), num_col('进价', 20, 'BuyPrice', PRICE),
                          num_col('批发价', 20, 'TradePrice', PRICE), num_col('零售价', 20, 'RetailPrice', PRICE),
                          STOP], True),
    'BaseDWDA': ('来往单位档案', [text_col('单位编码', 24, 'CorpCode'), text_col('单位名称', 50, 'CorpName'),
                            var_col('供应商', 14, 'GONGYINGSHANG'), var_col('客户', 12, 'KEHU'),
                            text_col('地址', 50, 'Address'), text_col('电话', 28, 'Tel'),
                            text_col('联系人', 18, 'Linkman'), text_col('开户银行', 30, 'Bank'),
                            text_col('帐号', 30, 'Accounts'), text_col('税号', 30, 'TaxNo'), STOP], True),
    'BaseKMB': ('科目表', [text_col('科目编码', 28, 'SubjectCode'), text_col('科目名称', 40, 'SubjectName'),
                        var_col('类别', 14, 'KIND'), var_col('性质', 14, 'PROPERTIY'),
                        var_col('余额方向', 18, 'DIRECTIONFLAG'), text_col('科目全称', 60, 'SubjectGradeName'),
                        STOP], False),
    'BaseQCKCSP': ('期初库存货品', [text_col('存货仓库', 30, 'StoreRoomName'), text_col('货品编码', 28, 'Code'),
                              text_col('货品名称', 50, 'WareName'), num_col('成本均价', 26, 'Price', PRICE),
                              num_col('期初数量', 24, 'Num', QTY, True), num_col('期初总价', 30, 'Qian', MONEY, True)],
                   False),
    'BaseQCJRSP': ('期初借入货品', partner_ware('借入单位'), True),
    'BaseQCJCSP': ('期初借出货品', partner_ware('借出单位'), True),
    'BaseQCYSYF': ('期初应收应付', [text_col('单位编码', 30, 'Code'), text_col('单位名称', 70, 'CorpName'),
                              num_col('应收金额', 40, 'Qian', MONEY, True), num_col('应付金额', 40, 'MoneyOut', MONEY, True)],
                   False),
    'BaseQCGDZC': ('期初固定资产', SUBJECT_AMOUNT, False),
    'BaseQCDTFY': ('期初待摊费用', SUBJECT_AMOUNT, False),
    'BaseQCXJYH': ('期初现金银行', SUBJECT_AMOUNT, False),
}

FIND = {
    'FindFDPH': ('分店配货', [var_col('单据编号', 30, 'LISTNO'), date_col('日期', 24, 'HappenDate'),
                          text_col('货品编码', 28, 'WareCode'), text_col('货品名称', 60, 'WareName'),
                          num_col('数量', 24, 'Numb', QTY, True)]),
    'StatusQHDCX': ('缺货单列表', [var_col('单据编号', 30, 'LISTNO'), var_col('单据类型', 26, 'LISTTYPE'),
                              date_col('日期', 24, 'HappenDate'), text_col('货品编码', 28, 'WareCode'),
                              text_col('货品名称', 56, 'WareName'), num_col('数量', 22, 'Numb', QTY, True)]),
}

# The bill browser's three lists: every bill, the drafts, the formal bills.
BILL_FIND_HEAD = [date_col('日期', 22, 'HappenDate'), var_col('单据名称', 28, 'LISTTYPE'),
                  var_col('单据编号', 26, 'LISTNO'), text_col('摘要', 60, 'Docket'), text_col('经手人', 18, 'Clerk'),
                  text_col('制单人', 18, 'Lister')]
FIND['FindDJCX'] = ('单据查询', BILL_FIND_HEAD + [text_col('店别', 30, 'UnitName')])
FIND['FindQDCXCG'] = ('草稿过账', BILL_FIND_HEAD)
FIND['FindQDCXHC'] = ('红字冲销', BILL_FIND_HEAD + [text_col('店别', 30, 'UnitName')])

# The partner-account window's lists: collections, other income and
# expenses, the two reconciliations and the partner analysis.
INCOME_COLUMNS = [date_col('日期', 22, 'HappenDate'), var_col('单据名称', 28, 'LISTTYPE'),
                  var_col('单据编号', 26, 'LISTNO'), text_col('店别', 34, 'UnitSign'), text_col('摘要', 44, 'Docket'),
                  num_col('增加金额', 26, 'AddPayment', MONEY, True), num_col('减少金额', 26, 'CutPayment', MONEY, True)]


def reconciliation(increase, decrease, increase_field, decrease_field):
    return [date_col('日期', 22, 'HappenDate'), var_col('单据名称', 26, 'LISTTYPE'), var_col('单据编号', 24, 'LISTNO'),
            text_col('单位名称', 36, 'UnitCode'), text_col('店别', 28, 'UnitSign'), text_col('摘要', 36, 'Docket'),
            text_col('结算号', 18, 'FootNo'), num_col(increase, 26, increase_field, MONEY, True),
            num_col(decrease, 26, decrease_field, MONEY, True), var_col('选中', 12, 'SELECTFLAG')]


# The period of other income and expenses stands where the account set would.
PERIOD = {'left': '[SELECTDATE]'}

FIND.update({
    'FindHKTJ': ('回款统计', [date_col('日期', 22, 'HappenDate'), text_col('经手人', 18, 'Clerk'),
                          var_col('单据编号', 24, 'LISTNO'), text_col('收款帐户', 28, 'InOutMode'),
                          num_col('收款金额', 26, 'PaymentAndTax', MONEY), var_col('单据名称', 26, 'LISTTYPE'),
                          text_col('店别', 30, 'UnitSign'), text_col('摘要', 40, 'Docket')],
                 {'closing': '合计金额：[SUMMONEY]'}),
    'FindQTSR': ('其他收入', INCOME_COLUMNS, PERIOD),
    'FindFYZC': ('费用支出', INCOME_COLUMNS, PERIOD),
    'FindYSDZ': ('应收对帐', reconciliation('应收增加', '应收减少', 'DebitMoney', 'CreditMoney')),
    'FindYFDZ': ('应付对帐', reconciliation('应付增加', '应付减少', 'CreditMoney', 'DebitMoney')),
    'FindWLFX': ('往来分析', [text_col('单位编码', 28, 'CorpCode'), text_col('单位名称', 56, 'Unit'),
                          num_col('应收款', 28, 'AccountRec', MONEY, True), num_col('应付款', 28, 'AccountPay', MONEY, True),
                          num_col('应收上限', 26, 'RecUpLimit', MONEY), num_col('应付上限', 26, 'PayUpLimit', MONEY),
                          var_col('应收越限', 18, 'RECFLAG'), var_col('应付越限', 18, 'PAYFLAG')]),
    # One partner's lines, under its code and name.
    'FindWLFXMX': ('往来分析明细', [date_col('日期', 22, 'HappenDate'), var_col('单据名称', 26, 'LISTTYPE'),
                               var_col('单据编号', 24, 'LISTNO'), text_col('摘要', 40, 'Docket'),
                               num_col('应收增加', 24, 'RecDebitMoney', MONEY, True),
                               num_col('应收减少', 24, 'RecCreditMoney', MONEY, True),
                               num_col('应付增加', 24, 'PayCreditMoney', MONEY, True),
                               num_col('应付减少', 24, 'PayDebitMoney', MONEY, True)],
                   {'group': ('List.UnitCode', '单位编码：[List.UnitCode]    单位名称：[List.Unit]')}),
})


def ranking(code_caption, name_caption):
    return [text_col(code_caption, 26, 'ACode'), text_col(name_caption, 50, 'AName'),
            num_col('销售数量', 24, 'Numb', QTY), num_col('销售金额', 28, 'PaymentForGoods', MONEY),
            num_col('税额', 24, 'Tax', MONEY), num_col('价税合计', 28, 'PaymentAndTax', MONEY),
            num_col('销售比重(%)', 22, 'PaymentAndTaxPercent', '0.00'), num_col('利润额', 26, 'Gain', MONEY),
            num_col('利润比重(%)', 22, 'GainPercent', '0.00')]


def ware_ledger(sold, returned, sold_field, returned_field):
    return [text_col('店别', 26, 'FullName'), date_col('日期', 22, 'HappenDate'), var_col('单据类型', 24, 'LISTTYPE'),
            var_col('单据号', 24, 'LISTNO'), text_col('货品名称', 40, 'WareName'), text_col('仓库', 24, 'StoreRoomName'),
            num_col(sold, 20, sold_field, QTY, True), num_col(returned, 20, returned_field, QTY, True),
            num_col('单价', 22, 'Price', PRICE), text_col('往来单位', 36, 'CorpName'), text_col('摘要', 30, 'Docket'),
            text_col('业务员', 18, 'Clerk'), text_col('制单人', 18, 'Lister')]


ANALYZE = {
    'AnalyzeYXSZK': ('销售状况', [text_col('店别', 40, 'FullName'), text_col('货品编码', 28, 'WareCode'),
                              text_col('货品名称', 50, 'WareName'), num_col('销售数量', 26, 'Numb', QTY),
                              num_col('销售均价', 26, 'AverPrice', PRICE),
                              num_col('销售金额', 30, 'PaymentAndTax', MONEY)], False, True, 1),
    'AnalyzeYJHZK': ('进货分析', [text_col('店别', 34, 'FullName'), text_col('货品编码', 26, 'WareCode'),
                              text_col('货品名称', 46, 'WareName'), num_col('进货数量', 22, 'Numb', QTY),
                              num_col('进货均价', 22, 'AverPrice', PRICE),
                              num_col('进货金额', 26, 'PaymentForGoods', MONEY), num_col('进货税额', 22, 'Tax', MONEY),
                              num_col('价税合计', 26, 'PaymentAndTax', MONEY)], True, True, 1),
    'AnalyzeSPPHB': ('货品销售排行榜', ranking('货品编码', '货品名称'), True, False, 2),
    'AnalyzeKHPHB': ('客户销售排行榜', ranking('客户编码', '客户名称'), True, False, 2),
    'AnalyzeYGPHB': ('员工销售排行榜', ranking('员工编码', '员工名称'), True, False, 2),
    'AnalyzeCKPHB': ('仓库销售排行榜', ranking('仓库编码', '仓库名称'), True, False, 2),
    'AnalyzeSPXSCBB': ('货品销售成本表', [text_col('店别', 30, 'FullName'), date_col('日期', 22, 'HappenDate'),
                                   var_col('单据类型', 26, 'LISTTYPE'), var_col('单据号', 24, 'LISTNO'),
                                   text_col('摘要', 40, 'Docket'), num_col('销售金额', 28, 'PaymentAndTaxSum', MONEY),
                                   num_col('销售成本', 28, 'CostSum', MONEY), num_col('毛利', 26, 'GainSum', MONEY),
                                   text_col('客户', 40, 'CorpName')], True, True, 1),
    'AnalyzeXSCBMXZ': ('销售成本明细帐', [date_col('日期', 22, 'HappenDate'), text_col('货品名称', 50, 'WareName'),
                                   num_col('销售单价', 24, 'SellPrice', PRICE), num_col('成本单价', 24, 'CostPrice', PRICE),
                                   num_col('销售数量', 22, 'Numb', QTY, True),
                                   num_col('销售毛利', 26, 'GainPrice', MONEY, True), text_col('客户', 40, 'CorpName')],
                       False, False, 0),
    'AnalyzeXSMXZ': ('销售明细帐', ware_ledger('销售数量', '退货数量', 'XSNum', 'XSTHNum'), True, True, 0),
    'AnalyzeJHMXZ': ('进货明细帐', ware_ledger('进货数量', '退货数量', 'JHNum', 'JHTHNum'), True, True, 0),
}


CARD_COLUMNS = [text_col('姓名', 16, 'CardName'), text_col('职务', 16, 'DutyName'), text_col('电话', 22, 'Tel'),
                text_col('传真', 22, 'Fax'), text_col('E-mail', 30, 'Email'), text_col('行业', 14, 'Trade'),
                text_col('区域', 14, 'Area'), text_col('单位', 36, 'Unit'), text_col('经营范围', 26, 'WorkingRange'),
                text_col('邮编', 12, 'Postcode'), text_col('地址', 40, 'Address'), text_col('开户行', 26, 'Bank'),
                text_col('帐号', 26, 'Accounts'), text_col('税号', 24, 'TaxNo'), text_col('备注', 40, 'ReMark')]


def one_card():
    """A business card of 90 by 54 mm, front above the fold and back below it:
    name and post in the middle, the firm above, the ways to reach the person
    below; the back holds the firm's trade and bank texts."""
    width, height, margin = 90, 54, 4
    inner = width - 2 * margin
    face = height - margin
    t = Template('名片', paper='paper custom %s %s portrait' % (width, 2 * height), margin=margin)
    t.band('title', face)
    t.text(0, 0, inner, 6, '[UNITNAME]', name='Unit', font='%s 10 bold' % q(SERIF), align='center middle',
           shrink=True)
    t.line(0, 7, inner, 7, 0.3, name='UnitRule')
    t.text(0, 10, inner * 0.55, 9, '[NAME]', name='CardName', font='%s 16 bold' % q(SERIF), align='right middle',
           shrink=True)
    t.text(inner * 0.58, 12, inner * 0.42, 6, '[DUTY]', name='Duty', font='%s 9' % q(SANS), shrink=True)
    lines = [('地址', '[ADDRESS]'), ('邮编', '[POSTCODE]'), ('电话', '[TEL]'), ('传真', '[FAX]'),
             ('E-mail', '[EMAIL]')]
    y = 22
    for label, content in lines:
        t.text(0, y, 12, 4, label + '：', font='%s 7' % q(SANS), align='right middle')
        t.text(12, y, inner - 12, 4, content, font='%s 7' % q(SANS), shrink=True)
        y += 4
    t.text(0, y + 0.5, inner / 2, 4, '[TRADE]', name='Trade', font='%s 6' % q(SANS), shrink=True)
    t.text(inner / 2, y + 0.5, inner / 2, 4, '[AREA]', name='Area', font='%s 6' % q(SANS), align='right middle',
           shrink=True)
    t.line(-margin, face - 0.5, inner + margin, face - 0.5, 0.1, name='Fold')
    t.band('summary', face)
    back = [('经营范围', '[WORKINGRANGE]'), ('开户银行', '[BANK]'), ('银行帐号', '[ACCOUNTS]'), ('税    号', '[TAXNO]'),
            ('备    注', '[REMARK]')]
    y = 2
    for label, content in back:
        t.text(0, y, 16, 8, label + '：', font='%s 7 bold' % q(SANS), align='right middle')
        t.text(16, y, inner - 16, 8, content, font='%s 7' % q(SANS), shrink=True)
        y += 8.5
    return t


def execution(partner, done, plan):
    """The order and plan execution lists: the base and the executed
    quantity and amount of every line with the completion percentages."""
    base_qty, done_qty, base_money = ('FactNumber', 'FactNum', 'PaymentAndTax') if plan else \
        ('Numb', 'FactNumber', 'WantMoney')
    first = '计划' if plan else '订单'
    return [text_col('店别', 26, 'FullName'), text_col(first + '单号', 20, 'ListNo'), date_col('日期', 22, 'HappenDate'),
            text_col(partner, 36, 'CorpName'), text_col('经手人', 18, 'PersonnelName'),
            text_col('货品名称', 40, 'WareName'), num_col(first + '数量', 20, base_qty, QTY, True),
            num_col(done + '数量', 20, done_qty, QTY, True), num_col('数量完成(%)', 18, 'NumberPercent', '0.00'),
            num_col(first + '金额', 26, base_money, MONEY, True), num_col(done + '金额', 26, 'FactMoney', MONEY, True),
            num_col('金额完成(%)', 18, 'MoneyPercent', '0.00')]


WIDE = {
    'StatusKCZKMX': ('库存状况明细', [date_col('日期', 22, 'HappenDate'), var_col('单据类型', 22, 'LISTTYPE'),
                                var_col('单据号', 22, 'LISTNO'), text_col('仓库', 24, 'StockName'),
                                text_col('摘要', 34, 'Docket'), num_col('入库数量', 18, 'aComeNumb', QTY, True),
                                num_col('入库单价', 18, 'aComePrice', PRICE), num_col('入库金额', 22, 'aComeSum', MONEY, True),
                                num_col('出库数量', 18, 'aOutNumb', QTY, True), num_col('出库单价', 18, 'aOutPrice', PRICE),
                                num_col('出库金额', 22, 'aOutSum', MONEY, True), num_col('结存数量', 18, 'aLeaveNumb', QTY),
                                num_col('结存单价', 18, 'aLeavePrice', PRICE), num_col('结存金额', 22, 'aLeaveSum', MONEY)]),
    'StatusXSDDZX': ('销售订单执行状况', execution('客户', '销售', False)),
    'StatusCGDDZX': ('采购订单执行状况', execution('供货商', '采购', False)),
    'StatusXSDDJHZX': ('销售计划执行状况', execution('客户', '销售', True)),
    'StatusCGDDJHZX': ('采购计划执行状况', execution('供货商', '采购', True)),
    'StatusCGDDWCJH': ('订单完成计划状况', execution('单位', '订单', True)),
    'WarnSXXBJ': ('库存货品上下限报警', [text_col('货品编码', 24, 'WareCode'), text_col('货品名称', 50, 'WareName'),
                                 text_col('仓库编码', 22, 'StoreRoomCode'), text_col('仓库名称', 30, 'StoreRoomName'),
                                 num_col('库存余量', 20, 'LeftNumb', QTY), num_col('库存上限', 20, 'MaxNumber', QTY),
                                 num_col('库存下限', 20, 'MinNumber', QTY), var_col('上限报警', 18, 'MAXWARN'),
                                 var_col('下限报警', 18, 'MINWARN')]),
}

FIND.update({
    'StatusKCZK': ('库存状况', [text_col('货品编码', 26, 'WareCode'), text_col('货品名称', 60, 'WareName'),
                            num_col('库存数量', 24, 'StockNumb', QTY, True), num_col('库存均价', 24, 'StockPrice', PRICE),
                            num_col('库存金额', 30, 'StockSum', MONEY, True)]),
    'StatusCGDDWCJHMX': ('执行明细', [text_col('店别', 26, 'FullName'), date_col('日期', 22, 'HappenDate'),
                                 var_col('单据名称', 24, 'LISTTYPE'), var_col('单据编号', 24, 'LISTNO'),
                                 text_col('客户名称', 40, 'CorpName'), text_col('说明', 36, 'Docket'),
                                 text_col('经手人', 18, 'Clerk'), text_col('制单人', 18, 'Lister')]),
    'WarnBZQBJ': ('库存货品有效期报警', [text_col('货品编码', 24, 'WareCode'), text_col('货品名称', 46, 'WareName'),
                                 text_col('仓库名称', 28, 'StoreRoomName'), text_col('批号', 22, 'BatchNo'),
                                 num_col('库存余量', 20, 'LeftNumb', QTY, True), date_col('失效日期', 22, 'ValidDate'),
                                 var_col('有效期警告', 20, 'VALIDWARN')]),
    'WarnXJYH': ('现金银行上下限报警', [text_col('科目编码', 26, 'SubjectCode'), text_col('科目名称', 40, 'SubjectName'),
                                num_col('剩余金额', 30, 'MoneySum', MONEY, True), num_col('上限金额', 26, 'MaxMoney', MONEY),
                                num_col('下限金额', 26, 'MinMoney', MONEY), var_col('上限报警', 18, 'MAXWARN'),
                                var_col('下限报警', 18, 'MINWARN')]),
})


def labelled_grid(t, y, rows, width, label_w=26, height=8):
    """Rows of (label, content[, format]) laid out as a bordered form."""
    for pairs in rows:
        per = width / len(pairs)
        for i, pair in enumerate(pairs):
            label, content = pair[0], pair[1]
            fmt = pair[2] if len(pair) > 2 else None
            x = i * per
            t.text(x, y, label_w, height, label, font='%s 9 bold' % q(SANS), align='center middle',
                   border='left top right bottom', shrink=True)
            t.text(x + label_w, y, per - label_w, height, content, border='left top right bottom', shrink=True,
                   fmt=fmt)
        y += height
    return y


def voucher():
    paper, width = 'paper custom 241 140 portrait', 241 - 16
    t = Template('凭证打印', paper=paper, margin=8)
    columns = scaled([text_col('摘    要', 60, 'Summary', 'Lines'), text_col('科目编码', 30, 'SubjectCode', 'Lines'),
                      var_col('会计科目', 55, 'SUBJECTNAME', 'left middle'),
                      num_col('借方金额', 38, 'DebitMoney', MONEY, True, 'Lines'),
                      num_col('贷方金额', 38, 'CreditMoney', MONEY, True, 'Lines')], width)
    t.band('group-header', 34, 'group "Voucher" key "Lines.VoucherNo" new-page repeat')
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '记 账 凭 证', name='Caption', font='%s 16 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 26, 16.3, width / 2 + 26, 16.3, 0.4, name='TitleRule1')
    t.line(width / 2 - 26, 17.1, width / 2 + 26, 17.1, 0.2, name='TitleRule2')
    t.text(0, 19, 70, 6, '凭证类别：[VOUCHERTYPE]', name='Type')
    t.text(width / 2 - 35, 19, 70, 6, '日期：[Lines.ADate]', name='Date', align='center middle',
           fmt='date "yyyy年M月d日"')
    t.text(width - 70, 19, 70, 6, '凭证号：[VOUCHERNO]', name='VoucherNo', font='%s 9' % q(MONO), align='right middle')
    heads(t, columns, 27)
    t.band('master-data', 7, 'source "Lines"')
    cells(t, columns, 7)
    t.band('group-footer', 24, 'group "Voucher"')
    totals(t, columns)
    t.text(0, 6, 30, 7, '金额大写：', name='CapitalsLabel', font='%s 9 bold' % q(SANS), align='center middle',
           border='left right bottom')
    t.text(30, 6, width - 30, 7, '[BIGMONEY]', name='Capitals', border='right bottom')
    signatures = [('会计主管', ''), ('记账', ''), ('审核', ''), ('制单', '[LISTER]')]
    per = width / len(signatures)
    for i, (label, content) in enumerate(signatures):
        t.text(i * per, 16, 18, 6, label + '：')
        t.text(i * per + 18, 16, per - 20, 6, content)
    page_footer(t, width)
    return t


def fixed_card():
    paper, width = PORTRAIT
    t = Template('固定资产卡片', paper=paper, margin=MARGIN)
    t.band('page-header', 20)
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '[Title]', name='Caption', font='%s 16 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 28, 16.3, width / 2 + 28, 16.3, 0.4, name='TitleRule1')
    t.line(width / 2 - 28, 17.1, width / 2 + 28, 17.1, 0.2, name='TitleRule2')
    t.band('master-data', 118, 'source "Lines"')
    t.text(0, 0, width, 7, '卡片编号：[Lines.FixedCardCode]', name='CardNo', font='%s 10 bold' % q(MONO))
    rows = [
        [('资产编码', '[Lines.FixedCode]'), ('资产名称', '[Lines.FixedName]')],
        [('规格型号', '[Lines.Style]'), ('建造单位', '[Lines.MadeIn]')],
        [('使用部门', '[Lines.DeptName]'), ('使用状态', '[USESTATE]')],
        [('增加方式', '[FIXEDMETHOD]'), ('增加日期', '[Lines.FDate]')],
        [('折旧方法', '[DEPMETHOD]'), ('[FIELDNAME]', '[FIELDDATA]')],
        [('使用年限', '[Lines.UseAge]'), ('折旧科目', '[Lines.SubjectName]')],
        [('币    种', '[Lines.MoneyName]'), ('汇    率', '[Lines.ExchRate]', 'number "0.0000"')],
        [('原    值', '[Lines.Amount]', 'number "#,##0.00"'), ('本位币原值', '[Lines.StanMoney]', 'number "#,##0.00"')],
        [('累计折旧', '[Lines.Deprection]', 'number "#,##0.00"'), ('净    值', '[Lines.AlterDep]', 'number "#,##0.00"')],
        [('预计净残值', '[Lines.NetWorth]', 'number "#,##0.00"'), ('预计残值率', '[Lines.NetWorthRate]')],
        [('预计清理费', '[Lines.ClearCost]', 'number "#,##0.00"'), ('建 卡 人', '[Lines.PersonnelName]')],
        [('备    注', '[Lines.ReMark]')],
    ]
    y = labelled_grid(t, 8, rows, width, label_w=28)
    t.line(0, y + 6, width, y + 6, 0.2, name='CardEnd')
    page_footer(t, width)
    return t


def health_exam():
    paper, width = LANDSCAPE
    columns = scaled([text_col('编号', 30, 'GspNo', 'Gsp'), text_col('档案编号', 26, 'ArchivesCode', 'Gsp'),
                      text_col('姓名', 22, 'PersonnelName', 'Gsp'), var_col('性别', 10, 'SEX'),
                      num_col('年龄', 12, 'PersonnelAge', '0', False, 'Gsp'),
                      text_col('现岗位', 30, 'PersonnelJobs', 'Gsp'), text_col('检查年度', 18, 'ExamYear', 'Gsp'),
                      text_col('健康状况', 50, 'HealthStatus', 'Gsp'), date_col('调离日期', 22, 'LeaveDate', 'Gsp'),
                      text_col('备注', 40, 'Remark', 'Gsp')], width)
    t = Template('健康检查汇总表', paper=paper, margin=MARGIN)
    t.band('page-header', 33)
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '[Title]', name='Caption', font='%s 16 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 30, 16.3, width / 2 + 30, 16.3, 0.4, name='TitleRule1')
    t.line(width / 2 - 30, 17.1, width / 2 + 30, 17.1, 0.2, name='TitleRule2')
    t.text(0, 20, width / 2, 5, '店名：[ZFDBS]', name='Shop', font='%s 8' % q(SANS))
    t.text(width / 2, 20, width / 2, 5, '打印人：[PRINTER]', name='Printer', font='%s 8' % q(SANS),
           align='right middle')
    heads(t, columns, 26)
    t.band('master-data', 7, 'source "Gsp"')
    cells(t, columns, 7)
    page_footer(t, width)
    return t


def gauge_card():
    paper, width = PORTRAIT
    t = Template('强制检定工作计量器具历史记录卡', paper=paper, margin=MARGIN)
    t.band('page-header', 20)
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '[Title]', name='Caption', font='%s 15 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 50, 16.3, width / 2 + 50, 16.3, 0.4, name='TitleRule1')
    t.band('master-data', 112, 'source "Gsp"')
    t.text(0, 0, width / 2, 7, '编号：[Gsp.GspNo]', name='CardNo', font='%s 10 bold' % q(MONO))
    t.text(width / 2, 0, width / 2, 7, '店名：[ZFDBS]', name='Shop', align='right middle')
    rows = [
        [('器具名称', '[Gsp.WareName]'), ('检定单位', '[Gsp.CheckCorp]')],
        [('单位名称', '[Gsp.EnterpriseFullName]'), ('使用部门', '[Gsp.DeptName]')],
        [('制造厂名', '[Gsp.CreateCorp]'), ('器具编号', '[Gsp.Code]')],
        [('型    号', '[Gsp.Type]'), ('测量范围', '[Gsp.MetricalRange]')],
        [('分 度 值', '[Gsp.Step]'), ('准确度等级', '[Gsp.PrecisionLevel]')],
        [('检定周期', '[Gsp.CheckCycle]'), ('制卡日期', '[Gsp.CreateDate]')],
    ]
    y = labelled_grid(t, 8, rows, width)
    t.text(0, y + 1, width, 6, '政府行政部门监督抽检结论', name='SpotTitle', font='%s 9 bold' % q(SANS),
           align='center middle')
    y += 7
    spot = scaled([col('检定日期', 30, ''), col('结    论', 100, ''), col('检定员签章', 30, '')], width)
    heads(t, spot, y, 6)
    y += 6
    for n in range(1, 7):
        x = 0
        for c, field in zip(spot, ('CheckDate', 'Conclusion', 'Checker')):
            t.text(x, y, c['width'], 6, '[Gsp.%s%d]' % (field, n), border='left right bottom', shrink=True)
            x += c['width']
        y += 6
    t.text(0, y + 1, width, 6, '周期检定记录', name='ItemTitle', font='%s 9 bold' % q(SANS), align='center middle')
    items = scaled([date_col('检定日期', 26, 'HappenDate', 'Items'), text_col('原始记录编号', 30, 'RecordNo', 'Items'),
                    text_col('检修情况', 60, 'CheckState', 'Items'), text_col('结论', 50, 'Conclusion', 'Items'),
                    text_col('检验员', 24, 'Checker', 'Items')], width)
    heads(t, items, y + 7, 6)
    t.band('detail-data', 6, 'source "Items"', 'link "GspNo" "GspNo"', 'link "EnterpriseID" "EnterpriseID"')
    cells(t, items)
    page_footer(t, width)
    return t


def write(t, folder, name):
    os.makedirs(os.path.join(REPORT, folder), exist_ok=True)
    t.write(os.path.join(REPORT, folder, name + EXT))


def write_list_templates():
    written = 0
    for name, (title, columns, landscape) in BASE.items():
        write(list_report(title, columns, landscape), 'BaseReport', name)
        written += 1
    for name, (title, columns, *options) in FIND.items():
        write(list_report(title, columns, **(options[0] if options else {})), 'FindReport', name)
        written += 1
    for name, (title, columns, landscape, dates, sum_lines) in ANALYZE.items():
        write(list_report(title, columns, landscape, dates, sum_lines=sum_lines), 'FindReport', name)
        written += 1
    for name, (title, columns) in WIDE.items():
        write(list_report(title, columns, landscape=True), 'FindReport', name)
        written += 1
    write(list_report('名片', CARD_COLUMNS, landscape=True), 'CardReport', 'Card')
    write(one_card(), 'CardReport', 'OneCard')
    write(voucher(), 'FindReport', 'VoucherJZPZ')
    write(fixed_card(), 'FixedWageReport', 'GDZCZJ')
    write(health_exam(), 'GSPreport', 'GSPHealthExam_HEC')
    write(gauge_card(), 'GSPreport', 'GSPGaugeCheckFile_GCF')
    return written + 6
