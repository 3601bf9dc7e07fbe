#!/usr/bin/env python3
"""Writes resources/program/Help/<context>.html for every help request of the
help road: what the window is for and the steps of its common task (authored
in purposes.tsv and tasks.tsv), the fields, buttons and columns it shows (the
dump the help road writes with RUVA_HELP_DUMP, kept to the captions that the
window's own code writes, so that no record of the test's account set and no
date gets in), its keys, and the whole messages its own code shows.

usage: make-pages.py DUMP.jsonl
where the dump comes from the help road on a built tree:
    cd build && RUVA_HELP_DUMP=/tmp/help.jsonl QT_QPA_PLATFORM=offscreen \
        ./tests/tst_road --gtest_filter='*HelpRoad*Every*/Sqlite'
Warnings name steps that quote a caption the window does not show.
"""
import html, json, os, re, sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(ROOT, 'resources', 'program', 'Help')
FOLDERS = ['core', 'masterdata', 'bills', 'printing', 'retail', 'queries', 'vouchers', 'gsp', 'wages', 'admin']
# Something that reads like a date, a time or a day of the week.
DATED = re.compile(r'\d{4}\s*[-/年.]\s*\d{1,2}|\d{1,2}:\d{2}|星期[一二三四五六日天]')


def sources():
    files = {}
    for folder in FOLDERS:
        for name in os.listdir(os.path.join(ROOT, folder)):
            if name.endswith(('.cpp', '.h')):
                with open(os.path.join(ROOT, folder, name), encoding='utf-8') as f:
                    files[os.path.join(folder, name)] = f.read()
    return files


def class_files(cls, files, seen=None):
    """The files that define cls and its bases inside the project: a file that
    only calls a base's function (an indented Base::f()) does not count."""
    seen = seen if seen is not None else set()
    if cls in seen:
        return []
    seen.add(cls)
    if cls.startswith('Q'):
        return []
    definition = re.compile(r'^(?![ \t])[\w:<>,*& ]*\b' + cls + r'::~?\w+\s*\(', re.M)
    found = [p for p, text in files.items() if p.endswith('.cpp') and definition.search(text)]
    for p, text in files.items():
        m = re.search(r'class\s+' + cls + r'\s*(?:final\s*)?:\s*public\s+(?:\w+::)?(\w+)', text)
        if m and p.endswith('.h'):
            found += class_files(m.group(1), files, seen)
    return found


LITERAL = re.compile(r'QStringLiteral\("((?:[^"\\]|\\.)*)"\)')
CHINESE = re.compile(r'[\u4e00-\u9fff]')


INCLUDE = re.compile(r'#include "(\w+/\w+)\.h"')
WINDOW = re.compile(r'^(?![ \t])[\w:<>,*& ]*\bT[A-Z]\w*::T\w+\s*\(', re.M)


def helper_files(own, files):
    """The logic files beside the window that only this window uses: a
    helper that other windows include too may speak for them."""
    found = []
    for p in own:
        for stem in INCLUDE.findall(files[p]):
            cpp = stem + '.cpp'
            if cpp in own or cpp in found or cpp not in files or WINDOW.search(files[cpp]):
                continue
            users = [q for q, text in files.items()
                     if q.endswith('.cpp') and q != cpp and ('#include "%s.h"' % stem) in text]
            if users and all(q in own for q in users):
                found.append(cpp)
    return found


def literals(cls, files):
    """Every text literal of the window's files, and its whole messages: a
    message is a literal ending in an exclamation or question mark that is not
    glued to other text with '+' (a fragment of a composed message)."""
    texts, messages = set(), []
    own = class_files(cls, files)
    for p in own + helper_files(own, files):
        text = files[p]
        for m in LITERAL.finditer(text):
            value = m.group(1)
            texts.add(value)
            before = text[:m.start()].rstrip()
            after = text[m.end():].lstrip()
            if not CHINESE.search(value) or not value.rstrip().endswith(('！', '？', '!', '?')):
                continue
            if before.endswith('+') or after.startswith('+') or value[0] in '，,、。；的或被':
                continue
            value = re.sub(r'%\d', '……', value).replace('\\r', '').replace('\\n', '').strip()
            if len(value) >= 4 and value not in messages and not DATED.search(value):
                messages.append(value)
    return texts, messages


def advice(text):
    if text.endswith(('吗？', '吗?')) or '是否' in text or '确定要' in text or '真的要' in text:
        return '系统请您确认。选第一个按钮（“确定”或“是”）继续；选另一个按钮则不执行，窗口中的内容保持不变。'
    if '不能为空' in text or '请输入' in text or '请您输入' in text or '请选择' in text or '请您选择' in text \
            or text.startswith('请先') \
            or '必须' in text:
        return '必须填写或选择的内容还空着，操作没有执行。补上提示的内容后再做一次。'
    if '权限' in text:
        return '当前操作员没有这项权限。请系统管理员在“权限设置”中授权，或换有权限的操作员登录。'
    if '库存' in text and ('不足' in text or '不够' in text or '超' in text):
        return '库存数量不够，单据没有保存。请减少数量、改选有库存的仓库或批次，或先办理入库。'
    if '不允许' in text or '超过' in text or '不能' in text or '不得' in text or '重复' in text or '错误' in text \
            or '不正确' in text or '无效' in text or '非法' in text or '不对' in text or '不符' in text \
            or '不是有效' in text or '过长' in text or '不合法' in text:
        return '输入的内容不符合要求，操作没有执行，已录入的其他内容不会丢失。按提示改正后再做一次。'
    if '没有' in text or '不存在' in text or '未找到' in text or '找不到' in text:
        return '没有找到可以处理的数据，操作没有执行。请检查条件或先录入相应的资料。'
    if '失败' in text or '无法' in text:
        return '操作没有完成。请检查提示中说到的文件、打印机或网络，排除后再做一次。'
    if '成功' in text or '完成' in text or '完毕' in text or '已' in text:
        return '操作已经完成，按“确定”关闭提示即可。'
    return '阅读提示后按按钮关闭；需要时按提示调整后再做。'


def plain(text):
    return re.sub(r'\(&\w\)', '', text).replace('&', '').strip()


def alt_key(caption):
    m = re.search(r'&(\w)', caption)
    return 'Alt+' + m.group(1).upper() if m else ''


def table(name):
    found = {}
    with open(os.path.join(HERE, name), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or '\t' not in line:
                continue
            key, text = line.rstrip('\n').split('\t', 1)
            found[key] = text
    return found


def section(title, items, tag='ul'):
    if not items:
        return ''
    return '<h2>%s</h2>\n<%s>\n%s</%s>\n' % (title, tag, ''.join('<li>%s</li>\n' % i for i in items), tag)


def own(caption, texts):
    """A caption the window's code writes itself, not a value it shows."""
    if not caption or DATED.search(caption) or re.fullmatch(r'[\d\s.,%：:▲▼-]*', caption):
        return False
    return any(caption in plain(t) for t in texts)


def explained(caption, glossary):
    key = caption.replace(' ', '').replace('\u3000', '')
    meaning = glossary.get(key)
    return html.escape(caption) + ('：' + html.escape(meaning) if meaning else '')


def window_part(context, cls, row, name, purpose, steps, texts, msgs, told, glossary):
    parts = ['<h1>%s</h1>\n' % html.escape(name), '<p>%s</p>\n' % html.escape(purpose.replace('{title}', name))]
    if steps:
        parts.append(section('操作步骤', [html.escape(s.strip().replace('{title}', name)) for s in steps.split('|')], 'ol'))
    fields = []
    for text in row['labels']:
        # A caption followed by the value it shows names the caption only.
        caption = plain(text).split('：', 1)[0].strip().rstrip(':')
        if len(caption) <= 30 and caption != name and caption not in fields and own(caption, texts):
            fields.append(caption)
    for text in row.get('checks', []):
        caption = plain(text).rstrip('：:')
        if caption and caption not in fields and own(caption, texts):
            fields.append(caption + '（勾选项）')
    parts.append(section('窗口中的项目', [explained(f, glossary) for f in fields]))
    boxes = [plain(b) for b in row['boxes'] if own(plain(b), texts)]
    if boxes:
        parts.append('<p>项目分组：%s。</p>\n' % '、'.join('“%s”' % html.escape(b) for b in boxes))
    tabs = [plain(t) for t in row['tabs'] if own(plain(t), texts)]
    if tabs:
        parts.append(section('页面', [html.escape(t) for t in tabs]))
    columns = []
    for c in row['columns']:
        c = plain(c).rstrip('▲▼')
        # A column titled with its field's name is no caption for the clerk.
        if c and c not in columns and not DATED.search(c) and not re.fullmatch(r'[\d\s.]*|[A-Za-z_]\w*', c):
            columns.append(c)
    if columns:
        parts.append(section('表格的列', [explained(c, glossary) for c in columns]))
    buttons, keys = [], []
    for b in row['buttons']:
        caption = plain(b)
        if not caption or caption in ('…', '...') or not own(caption, texts) and not own(b.strip(), texts):
            continue
        key = alt_key(b)
        buttons.append(html.escape(caption) + ('（' + key + '）' if key else ''))
    parts.append(section('按钮', buttons))
    keys = ['Enter：移到下一个输入项；焦点在按钮上时，Enter 或空格按下该按钮', 'Alt+按钮上带下划线的字母：按下该按钮',
            'Esc：关闭窗口（下拉列表打开时先收起列表）', 'F9：打开计算器', 'F1：打开本页']
    if row['columns']:
        keys.insert(1, 'Tab 和方向键：在表格的单元格之间移动；在编码单元格中按 F5 或双击打开选择窗口')
    parts.append(section('常用按键', keys))
    if msgs:
        items = ['“%s”<br>%s' % (html.escape(m), html.escape(told.get(m) or advice(m))) for m in msgs]
        parts.append(section('提示信息及处理方法', items))
    return ''.join(parts)


# The index follows the menus: a topic belongs to the group of the longest
# number its own number starts with.
GROUPS = [('30', '基础资料'), ('304', '期初建帐'), ('401', '进货'), ('402', '销售'), ('403', '库存'),
          ('404', '零售'), ('406', '代销与借入借出'), ('407', '工资'), ('408', '固定资产'),
          ('409', '收付款、收入费用与凭证'), ('5', '查询与分析'), ('6', 'GSP 质量管理'), ('7', '系统管理'),
          ('8', '辅助工具'), ('99', '主窗口')]


def group_of(context):
    found = max((p for p, _ in GROUPS if context.startswith(p)), key=len, default='')
    return next((name for p, name in GROUPS if p == found), '其他')


def index_body(index):
    order = [name for _, name in GROUPS] + ['其他']
    parts = []
    for name in order:
        items = [item for group, item in index if group == name]
        if items:
            parts.append('<h2>%s</h2>\n<ul>\n%s</ul>\n' % (name, ''.join(items)))
    return ''.join(parts)


def main():
    files = sources()
    purposes, tasks, names = table('purposes.tsv'), table('tasks.tsv'), table('names.tsv')
    opener_messages = table('messages.tsv')
    glossary = table('fields.tsv')
    # A message that its own page explains is shown there only.
    owned = {item.partition('::')[0].strip() for line in opener_messages.values() for item in line.split('|')}
    pages = {}
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            row = json.loads(line)
            # A topic without its page yet opens the index at the topic's entry.
            page, _, topic = row['page'].partition('#')
            page = os.path.basename(page)
            context = topic if page == 'index.html' else page[:-5]
            if not re.fullmatch(r'\d+', context):
                sys.exit('%s %s asks for %s, which is no topic' % (row['class'], row['title'], row['page']))
            name = names.get(context) or names.get(row['class']) or row['title'].strip()
            if DATED.search(name):
                sys.exit('the title of %s shows a date: give its name in names.tsv' % row['class'])
            pages.setdefault(context, {}).setdefault((row['class'], name), row)
    # Windows the help road does not reach (children that need records of
    # their own first) are described from the captions their code writes.
    for context, line in table('unreached.tsv').items():
        cls, name = line.split('\t', 1)
        if any(seen == cls for seen, _ in pages.get(context, {})):
            continue
        texts, _ = literals(cls, files)
        row = {'labels': sorted(t for t in texts if t.endswith('：') and CHINESE.search(t)),
               'buttons': sorted(t for t in texts if re.search(r'\(&\w\)$', t)),
               'checks': [], 'boxes': [], 'tabs': [], 'columns': [], 'captions': sorted(texts)}
        pages.setdefault(context, {})[(cls, name)] = row
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith('.html'):
            os.remove(os.path.join(OUT, old))
    index = []
    for context, windows in sorted(pages.items(), key=lambda kv: int(kv[0])):
        body = []
        for (cls, name), row in windows.items():
            purpose = purposes.get(context) or purposes.get(cls)
            if not purpose:
                sys.exit('no purpose for %s %s' % (context, cls))
            steps = tasks.get(context) or tasks.get(cls)
            if not steps:
                sys.exit('no steps for %s %s' % (context, cls))
            texts, msgs = literals(cls, files)
            told = {}
            for item in opener_messages.get(context, '').split('|'):
                text, _, what = item.partition('::')
                if text.strip():
                    told[text.strip()] = what.strip()
            msgs = [m for m in msgs if m not in owned] + list(told)
            shown = {plain(t).replace(' ', '') for key in ('labels', 'buttons', 'checks', 'boxes', 'tabs', 'columns',
                                                             'captions')
                     for t in row.get(key, [])}
            # A menu command is named as such; every other quoted caption is on the window.
            for quoted in re.findall(r'(?<!菜单命令)“([^”]+)”', steps):
                if not any(quoted.replace(' ', '') in t for t in shown):
                    print('%s %s: the steps name “%s”, which the window does not show' % (context, cls, quoted),
                          file=sys.stderr)
            body.append(window_part(context, cls, row, name, purpose, steps, texts, msgs, told, glossary))
        titles = '、'.join(html.escape(n) for (_, n) in windows)
        with open(os.path.join(OUT, context + '.html'), 'w', encoding='utf-8') as f:
            f.write('<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="utf-8"><title>%s</title></head>\n'
                    '<body>\n%s<p><a href="index.html">帮助目录</a></p>\n</body></html>\n' % (titles, '<hr>\n'.join(body)))
        index.append((group_of(context), '<li id="%s"><a href="%s.html">%s</a></li>\n' % (context, context, titles)))
    with open(os.path.join(OUT, 'index.html'), 'w', encoding='utf-8') as f:
        f.write('<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="utf-8"><title>帮助目录</title></head>\n'
                '<body>\n<h1>帮助目录</h1>\n<p>在任何窗口中按 F1 键或“帮助”按钮，打开该窗口的帮助页。</p>\n'
                '%s</body></html>\n' % index_body(index))
    print(len(pages), 'pages')


main()
