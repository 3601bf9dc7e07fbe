"""The GSP form templates of the approvals and feedback forms, the
verification applications, the sales-return notice and the two return
ledgers: a form is a bordered grid of labelled fields, a ledger a list."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_bill_templates import MONO, REPORT, SANS, SERIF, Template, q  # noqa: E402
from list_templates import LANDSCAPE, MARGIN, PORTRAIT, QTY, cells, date_col, heads, num_col, page_footer, scaled, \
    text_col  # noqa: E402

EXT = '.rpt'
MONEY = 'number "#,##0.00"'
NUMBER = 'number "#,##0.####"'
LABEL = 30
ROW = 7
MEMO = 14


def header(t, width):
    t.band('page-header', 20)
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '[Title]', name='Caption', font='%s 15 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 50, 16.3, width / 2 + 50, 16.3, 0.4, name='TitleRule1')


def label(t, x, y, w, h, caption):
    t.text(x, y, w, h, caption, name=t.name('Label'), font='%s 9 bold' % q(SANS), align='center middle',
           border='left top right bottom')
    t.lines.append('    wrap')


def value(t, x, y, w, h, content, fmt=None, wrap=False):
    t.text(x, y, w, h, content, name=t.name('Value'), fmt=fmt, border='left top right bottom', shrink=not wrap)
    if wrap:
        t.lines.append('    wrap')


def form(title, rows, height_hint=None):
    """rows: lists of (caption, content[, format]) pairs; one pair with
    'memo' as its format takes the whole row at memo height."""
    paper, width = PORTRAIT
    t = Template(title, paper=paper, margin=MARGIN)
    header(t, width)
    y = 9
    body = []
    for row in rows:
        memo = len(row) == 1 and len(row[0]) > 2 and row[0][2] == 'memo'
        h = MEMO if memo else ROW
        per = width / len(row)
        for i, pair in enumerate(row):
            x = i * per
            fmt = None if memo or len(pair) < 3 else pair[2]
            body.append((x, y, per, h, pair[0], pair[1], fmt, memo))
        y += h
    t.band('master-data', height_hint or y + 4, 'source "Gsp"')
    t.text(0, 0, width / 2, 7, '编号：[Gsp.GspNo]', name='CardNo', font='%s 10 bold' % q(MONO))
    t.text(width / 2, 0, width / 2, 7, '店名：[ZFDBS]', name='Shop', align='right middle')
    for x, y, per, h, caption, content, fmt, memo in body:
        label(t, x, y, LABEL, h, caption)
        value(t, x + LABEL, y, per - LABEL, h, content, fmt, memo)
    page_footer(t, width)
    return t


def g(field):
    return '[Gsp.%s]' % field


def memo(caption, field):
    return [(caption, g(field), 'memo')]


MEA = form('商品经营审批表', [
    [('填报部门', g('DeptName')), ('上级主管单位', g('CorpName'))],
    [('填表日期', g('WriteDate')), ('货品编码', g('WareCode'))],
    [('货品名称', g('WareName')), ('货品规格', g('Standard'))],
    [('货品单位', g('Unit')), ('生产厂家', g('Home'))],
    [('批准文号', g('AuthorizeCode')), ('有 效 期', g('ValidDate'))],
    memo('商品性能、质量、用途、疗效等情况', 'WareCondition'),
    [('质量标准', g('MassStan')), ('工厂负责期', g('FactoryConsci'))],
    [('存储条件', g('StoreCondit')), ('正常出厂价', g('NormalOutPay'), MONEY)],
    [('收购实价', g('StockPay'), MONEY), ('批发价', g('TradePrice'), MONEY)],
    memo('申请原因', 'ApplyCause'), memo('业务部门主管意见', 'OperationIdea'), memo('质量管理部门意见', 'MassIdea'),
    memo('物价部门意见', 'FinanceIdea'), memo('经理审批意见', 'ManageIdea'), memo('采购员意见', 'StockIdea'),
])

NMA = form('不合格商品报损审批表', [
    [('报告单位', g('CorpName')), ('报告日期', g('WriteDate'))],
    [('货品名称', g('WareName')), ('货品规格', g('Standard'))],
    [('货品单位', g('Unit')), ('生产厂家', g('Home'))],
    [('数    量', g('WareNumb'), NUMBER), ('批    号', g('BatchNumb'))],
    [('单    价', g('StockPay'), MONEY), ('金    额', g('NormalOutPay'), MONEY)],
    [('财产损失类型', g('LossType')), ('有 效 期', g('ValidDate'))],
    memo('不合格原因（附检验报告）', 'ApplyCause'),
    [('仓库主任签字', g('StorageManSign')), ('股组负责人签字', g('GroupManSign'))],
    [('保管员签字', g('PersonSign')), ('填单日期', g('HappenDate'))],
    memo('业务部门意见', 'OperationIdea'), memo('质量管理部门意见', 'MassIdea'), memo('财会部门意见', 'FinanceIdea'),
    memo('经理签署意见', 'ManageIdea'),
])

IFB = form('商品质量信息反馈单', [
    [('反馈部门', g('DeptName')), ('信息级别', g('InforLevel'))],
    [('货品名称', g('WareName')), ('货品单位', g('Unit'))],
    [('生产厂家', g('Home')), ('供货单位', g('UnitName'))],
    [('数    量', g('WareNumb'), NUMBER), ('批    号', g('BatchNumb'))],
    memo('质量情况及班级意见', 'MassCond'),
    [('反馈人', g('BackPerson')), ('日    期', g('BackDate'))],
    memo('所在部门意见', 'DeptIdea'),
    [('经办人', g('DeptPerson')), ('日    期', g('DeptDate'))],
    memo('质管科意见', 'MassIdea'),
    [('经办人', g('MassPerson')), ('日    期', g('MassDate'))],
    memo('有关部门意见', 'RelateIdea'),
    [('经办人', g('RelatePerson')), ('日    期', g('RelateDate'))],
    memo('处理结果', 'AcceptResult'),
    [('经办人', g('AcceptPerson')), ('日    期', g('AcceptDate'))],
])

TFB = form('信息传递反馈单', [
    [('信息发出日期', g('SendDate')), ('信息发出部门', g('DeptName'))],
    [('信息发出人', g('PersonnelName')), ('信息级别', g('InforLevel'))],
    memo('信息内容及要求', 'InforContent'),
    [('传出日期', g('ComeoutDate')), ('传递部门', g('TransferDeptName'))],
    [('传入日期', g('IntroductDate')), ('填单日期', g('HappenDate'))],
    memo('备    注', 'InforTrans'),
    [('接收部门', g('InceptDeptName')), ('处 理 人', g('AcceptPersonName'))],
    memo('信息处理情况', 'InforCond'),
    [('处理日期', g('AcceptDate')), ('评估日期', g('AssessDate'))],
    memo('评估奖励', 'AssessGoods'),
])

IVT = form('购入进口药品验证申请表', [
    [('申验单位', g('VerifyUnit')), ('填单日期', g('HappenDate'))],
    [('药品编码', g('WareCode')), ('药品名称', g('WareName'))],
    [('药品规格', g('Standard')), ('生产厂家', g('Home'))],
    [('数    量', g('WareNumb'), NUMBER), ('批    号', g('BatchNumb'))],
    [('销售方式', g('SellMode')), ('购货情况', g('StockCond'))],
    [('供货单位', g('CorpName')), ('电    话', g('tel'))],
    [('供货单位地址', g('CorpAddress')), ('送验日期', g('GiveDate'))],
    [('注册证号', g('RegName')), ('报告书号', g('ReportBook'))],
    memo('验证结论', 'AcceptConclude'),
    [('经手人', g('AcceptPerson')), ('经手日期', g('AcceptDate'))],
    memo('备    注', 'Remark'),
])

OVT = form('购入外地药品验证申请表', [
    [('药品编码', g('WareCode')), ('药品名称', g('WareName'))],
    [('药品规格', g('Standard')), ('生产厂家', g('Home'))],
    [('批准文号', g('AuthorizeCode')), ('注册商标', g('Trademark'))],
    [('送验人', g('GivePerson')), ('送验日期', g('GiveDate'))],
    [('数    量', g('WareNumb'), NUMBER), ('批    号', g('BatchNumb'))],
    [('销售方式', g('SellMode')), ('购货情况', g('StockCond'))],
    memo('验证结论', 'AcceptConclude'),
    [('经手人', g('AcceptPerson')), ('经手日期', g('AcceptDate'))],
    memo('备    注', 'Remark'),
])

BWI = form('销售退货通知单', [
    [('退货单号码', g('ListNo')), ('要求退货单位', g('UnitName'))],
    [('来函日期', g('ComeDate')), ('来函号', g('ComeNo'))],
    [('原发票号', g('InvoiceNo')), ('药品名称', g('WareName'))],
    [('规    格', g('Standard')), ('单    位', g('Unit'))],
    [('生产厂家', g('Home')), ('数    量', g('WareNumb'), NUMBER)],
    [('生产批号', g('BatchNumb')), ('复函日期', g('BackDate'))],
    [('复函号', g('BackNo')), ('公    章', g('OfficialSeal'))],
    memo('退货原因及答复意见(含到站及收货人)', 'BackResult'),
    [('经手人', g('WritePerson')), ('填单日期', g('HappenDate'))],
])


def ledger(title, own):
    paper, width = LANDSCAPE
    columns = [date_col('日期', 22, 'HappenDate', 'Gsp'), text_col('退回单位', 40, 'corpname', 'Gsp'),
               text_col('货品编码', 24, 'WareCode', 'Gsp'), text_col('货品名称', 36, 'WareName', 'Gsp'),
               text_col('规格', 24, 'Standard', 'Gsp'), text_col('单位', 12, 'Unit', 'Gsp'),
               num_col('数量', 16, 'Numb', QTY, False, 'Gsp'), text_col('生产批号', 22, 'BatchNumb', 'Gsp'),
               text_col('生产厂家', 32, 'Home', 'Gsp'), text_col('退货原因', 36, 'BackCause', 'Gsp')]
    columns += own + [text_col('记录人', 18, 'WritePerson', 'Gsp'), text_col('备注', 28, 'Remark', 'Gsp')]
    columns = scaled(columns, width)
    t = Template(title, paper=paper, margin=MARGIN)
    t.band('page-header', 33)
    t.text(0, 0, width, 7, '[COMPANY]', name='Company', font='%s 12 bold' % q(SERIF), align='center middle')
    t.text(0, 7, width, 9, '[Title]', name='Caption', font='%s 16 bold' % q(SERIF), align='center middle')
    t.line(width / 2 - 34, 16.3, width / 2 + 34, 16.3, 0.4, name='TitleRule1')
    t.line(width / 2 - 34, 17.1, width / 2 + 34, 17.1, 0.2, name='TitleRule2')
    t.text(0, 20, width / 2, 5, '店名：[ZFDBS]', name='Shop', font='%s 8' % q(SANS))
    t.text(width / 2, 20, width / 2, 5, '打印人：[PRINTER]', name='Printer', font='%s 8' % q(SANS),
           align='right middle')
    heads(t, columns, 26)
    t.band('master-data', 7, 'source "Gsp"')
    cells(t, columns, 7)
    page_footer(t, width)
    return t


JHTHD = ledger('进货商品退货登记台帐', [text_col('验收结果', 36, 'AcceptResult', 'Gsp'),
                                  text_col('处理结果', 36, 'DisposeResult', 'Gsp')])
XSTHD = ledger('销售退回商品台帐', [text_col('部门主管', 24, 'DeptManage', 'Gsp')])


def main():
    folder = os.path.join(REPORT, 'GSPreport')
    os.makedirs(folder, exist_ok=True)
    written = {'GSPExamApprove_MEA': MEA, 'GSPExamApprove_NMA': NMA, 'GSPExamApprove_IFB': IFB,
               'GSPExamApprove_TFB': TFB, 'GSPVerifyTest_IVT': IVT, 'GSPVerifyTest_OVT': OVT,
               'GSPVerifyTest_BWI': BWI, 'GSPbackaccount_JHTHD': JHTHD, 'GSPbackaccount_XSTHD': XSTHD}
    for name, template in written.items():
        template.write(os.path.join(folder, name + EXT))
    print('%d GSP form templates in %s' % (len(written), os.path.abspath(folder)))


if __name__ == '__main__':
    sys.exit(main())
